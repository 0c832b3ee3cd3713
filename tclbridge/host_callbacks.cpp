// host_callbacks.cpp --
//
//	The callbacks through which the host runs Tcl on its own initiative:
//	evaluate a script, evaluate and hand back the result, and service the
//	events of an embedded Tk interpreter. They run nested inside whatever
//	the host was doing, often inside a Tcl command of the same
//	interpreter, so each holds the interpreter while it works.

#include <algorithm>
#include <cstring>

#include <tk.h>

#include "interp_life.h"
#include "library_state.h"
#include "velkor_api.h"

namespace veltcl {

namespace {

// The longest script evalScriptProc takes; the rest is cut.
constexpr size_t kScriptLimit = 1279;

// copyResult --
//   Hands a result to the host's buffer, whose capacity is the number of
//   characters before its first NUL on entry: a shorter result is padded
//   with NULs to that capacity, a longer one is cut there without a NUL.
//   Sets the request's resultLength to the whole result's length.
void copyResult(EvalRequest *request, const char *result, int length)
{
    request->resultLength = length;
    if (request->resultBuffer == nullptr) return;
    size_t capacity = std::strlen(request->resultBuffer);
    size_t copied = std::min(capacity, static_cast<size_t>(length));
    std::memcpy(request->resultBuffer, result, copied);
    std::memset(request->resultBuffer + copied, 0, capacity - copied);
}

} // namespace

int evalGlobal(Tcl_Interp *interp, const std::string &script)
{
    Tcl_ResetResult(interp);
    return Tcl_EvalEx(interp, script.c_str(), static_cast<int>(script.size()), TCL_EVAL_GLOBAL);
}

int evalFile(Tcl_Interp *interp, const std::string &path)
{
    Tcl_ResetResult(interp);
    return Tcl_EvalFile(interp, path.c_str());
}

void registerHostCallbacks(bool serviceEvents)
{
    cVelSetKey(101, 1);
    if (serviceEvents) cVelSetProc(1, serviceEventsProc);
    cVelSetProc2(1, evalScriptProc);
    cVelSetProc2(2, evalWithResultProc);
}

int evalScriptProc(void *script)
{
    Tcl_Interp *interp = state().velInterp;
    if (interp == nullptr || script == nullptr) return TCL_ERROR;
    const char *text = static_cast<const char *>(script);
    InterpHold hold(interp);
    int code = evalGlobal(interp, std::string(text, strnlen(text, kScriptLimit)));
    if (state().exitRequested) {
        shutdownInterp();
        return 0;
    }
    return code;
}

int evalWithResultProc(void *arg)
{
    EvalRequest *request = static_cast<EvalRequest *>(arg);
    if (request == nullptr) return TCL_ERROR;
    Tcl_Interp *interp = state().velInterp;
    if (interp == nullptr || request->script == nullptr) {
        copyResult(request, "", 0);
        return TCL_ERROR;
    }
    InterpHold hold(interp);
    int code = evalGlobal(interp, request->script);
    int length = 0;
    const char *result = Tcl_GetStringFromObj(Tcl_GetObjResult(interp), &length);
    copyResult(request, result, length);
    if (code != TCL_OK && state().exitRequested && state().velInterp == interp) {
        shutdownInterp();
        return 0;
    }
    return code;
}

int serviceEventsProc()
{
    LibraryState &lib = state();
    Tcl_Interp *interp = lib.velInterp;
    if (interp == nullptr || !lib.tkInitialized) return 0;
    InterpHold hold(interp);
    int pickKey = 14;
    if (UIINQR(&pickKey) == 1 && lib.pickDoneLinked)
        Tcl_UpdateLinkedVar(interp, lib.pickDoneVarName.c_str());
    int previousMode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
    Tcl_ServiceAll();
    Tcl_SetServiceMode(previousMode);
    if (lib.velInterp == interp && Tk_GetNumMainWindows() == 0) shutdownInterp();
    return 0;
}

} // namespace veltcl
