// tbc_load_fuzz.cpp --
//
//	Fuzz target of the bytecode loader: the input is the image that
//	tbcload::bceval gets. Each input runs in a fresh interpreter made
//	safe (no files, processes or sockets) with the real loader added and
//	a time limit, so that whatever an accepted image does stays harmless,
//	while a defect the verifier misses shows as a sanitizer fault.

#include <cstdint>
#include <string>

#include <tcl.h>

#include "fuzz_support.h"
#include "tclpro.h"

namespace {

// Images that loop run into this limit.
const int kTimeLimitMs = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        velfuzz::enterScratchDirectory();
        Tcl_FindExecutable(nullptr);
        ready = true;
    }
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_MakeSafe(interp);
    Tbcload_Init(interp);
    Tcl_Time limit;
    Tcl_GetTime(&limit);
    limit.usec += kTimeLimitMs * 1000;
    limit.sec += limit.usec / 1000000;
    limit.usec %= 1000000;
    Tcl_LimitSetTime(interp, &limit);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_TIME);
    Tcl_LimitSetCommands(interp, 100000);
    Tcl_LimitTypeSet(interp, TCL_LIMIT_COMMANDS);

    Tcl_Obj *words[2] = {Tcl_NewStringObj("tbcload::bceval", -1),
                         Tcl_NewStringObj(reinterpret_cast<const char *>(data), static_cast<int>(size))};
    for (Tcl_Obj *w : words) Tcl_IncrRefCount(w);
    Tcl_EvalObjv(interp, 2, words, TCL_EVAL_GLOBAL);
    for (Tcl_Obj *w : words) Tcl_DecrRefCount(w);
    Tcl_DeleteInterp(interp);
    return 0;
}
