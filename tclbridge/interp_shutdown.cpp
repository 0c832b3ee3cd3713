// interp_shutdown.cpp --
//
//	The end of an interpreter's life. Tcl is not finalized here: Tcl 8.6
//	cannot be initialized again in the same process after Tcl_Finalize,
//	and the host may ask for a new interpreter at any later command.

#include "interp_life.h"
#include "library_state.h"
#include "velkor_api.h"

#include "command_tables.h"

namespace veltcl {

namespace {

// withdrawHostCallbacks --
//   Withdraws the host callbacks: key 101 and its procedure, the event
//   service and the two script callbacks.
void withdrawHostCallbacks()
{
    cVelSetKey(101, 0);
    cVelSetProc(101, nullptr);
    // The event service goes too: the host must not call into a library
    // that has no interpreter to serve.
    cVelSetProc(1, nullptr);
    cVelSetProc2(1, nullptr);
    cVelSetProc2(2, nullptr);
}

// withdrawScriptSlot --
//   Withdraws a script slot that the interpreter's scripts registered: the
//   event key, unless the host still wants it (its 200 key), the slot's
//   key and its procedure.
void withdrawScriptSlot(int slot, int keepKey, int eventKey)
{
    if (cVelGetKey(slot) != 1) return;
    if (cVelGetKey(keepKey) == 0) cVelSetKey(eventKey, 0);
    cVelSetKey(slot, 0);
    cVelSetProc(slot, nullptr);
}

} // namespace

void shutdownInterp()
{
    LibraryState &lib = state();
    Tcl_Interp *interp = lib.velInterp;
    if (interp == nullptr) return;
    withdrawHostCallbacks();
    evalGlobal(interp, "eval destroy [winfo child .]");
    Tcl_ResetResult(interp);
    Tcl_ServiceAll();
    withdrawScriptSlot(102, 202, 2);
    withdrawScriptSlot(103, 203, 3);
    // Tcl fires C timers even after their interpreter is gone.
    cancelCursorTimers();
    releasePicking(interp);
    // Nested inside an evaluation (an exit through a host callback or an
    // event handler): the evaluations still running would go on in a
    // deleted interpreter, and a vwait would wait for ever, since the
    // deletion drops its timers. Unwinding ends them all.
    if (Tcl_InterpActive(interp)) Tcl_CancelEval(interp, nullptr, nullptr, TCL_CANCEL_UNWIND);
    Tcl_DeleteInterp(interp);
    lib = LibraryState();
}

} // namespace veltcl
