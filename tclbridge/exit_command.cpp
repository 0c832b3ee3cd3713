// exit_command.cpp --
//
//	The replacement exit of every interpreter: the host process must never
//	end from a script. exit marks the interpreter for shutdown and fails,
//	so the evaluation that ran it stops and the entry point or callback
//	that sees the mark shuts the interpreter down.
//
//	An exit in an event handler (a timer, a binding) fails only that
//	handler: Tcl turns the failure into a background error while the
//	script that entered the event loop (vwait, update) waits on. The
//	interpreter's background error handler therefore shuts the
//	interpreter down itself when the mark is set; the shutdown unwinds
//	whatever evaluation is still running.

#include <climits>

#include "interp_life.h"
#include "library_state.h"

namespace veltcl {

namespace {

// The handler's command. Its client data is the handler it replaced
// (Tcl's own, which calls a script's bgerror procedure or writes the
// trace to standard error).
const char kHandlerName[] = "::libVelTclTk::bgerror";

// exitObjCmd --
//   The replacement exit: marks the library for shutdown (exitRequested)
//   and fails with an empty result.
int exitObjCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    state().exitRequested = true;
    Tcl_ResetResult(interp);
    return TCL_ERROR;
}

// backgroundErrorObjCmd --
//   The background error handler: a failure while exitRequested is set is
//   the exit's (or the next failing evaluation after a caught exit), and
//   shuts the interpreter down; the interactive shell only keeps the mark.
//   Every other error goes to the handler that was there before, and its
//   completion code is returned.
int backgroundErrorObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                          Tcl_Obj *const objv[])
{
    LibraryState &lib = state();
    if (lib.exitRequested && !lib.shellRunning && lib.velInterp == interp) {
        shutdownInterp();
        return TCL_BREAK;   // the other pending reports die with the interpreter
    }
    Tcl_Obj *call = Tcl_DuplicateObj(static_cast<Tcl_Obj *>(clientData));
    Tcl_IncrRefCount(call);
    Tcl_ListObjReplace(nullptr, call, INT_MAX, 0, objc - 1, objv + 1);
    int code = Tcl_EvalObjEx(interp, call, TCL_EVAL_GLOBAL);
    Tcl_DecrRefCount(call);
    return code;
}

// releasePrevious --
//   Drops the handler command's hold on the handler it replaced.
void releasePrevious(ClientData clientData)
{
    Tcl_DecrRefCount(static_cast<Tcl_Obj *>(clientData));
}

} // namespace

int registerExitCommand(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "exit", exitObjCmd, nullptr, nullptr);
    if (evalGlobal(interp, "interp bgerror {}") != TCL_OK) return TCL_ERROR;
    Tcl_Obj *previous = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(previous);
    Tcl_CreateObjCommand(interp, kHandlerName, backgroundErrorObjCmd, previous, releasePrevious);
    int code = evalGlobal(interp, std::string("interp bgerror {} ") + kHandlerName);
    Tcl_ResetResult(interp);
    return code;
}

} // namespace veltcl
