// script_slots.cpp --
//
//	Script slots. The host's procedure slots take a function without
//	arguments, so every slot has a handler of its own, instantiated from one
//	template per event key. The slots live as long as the library: the host
//	may keep a handler registered after the interpreter is gone, and the
//	handler must then evaluate nothing.

#include "script_slots.h"

#include "library_state.h"
#include "command_support.h"

#include <velkor_api.h>

#include <string>

namespace veltcl {

namespace {

constexpr int kFirstKey = 2;
constexpr int kLastKey = 7;
constexpr int kSlotCodeBase = 100;
constexpr size_t kMaxScript = 255;

struct ScriptSlot {
    std::string script;
    bool busy = false;   // the script is running; the event is dropped meanwhile
};

ScriptSlot slots[kLastKey - kFirstKey + 1];

// runSlot --
//   Runs the slot's script at global level for a host event. Returns the
//   script's completion code, 1 at once when the script is already running
//   (the host raised the event again from inside it), and TCL_ERROR without
//   evaluating anything when no interpreter exists. The interpreter's result
//   and error state are put back afterwards: the handler runs nested inside
//   whatever command made the host raise the event.
int runSlot(ScriptSlot &slot)
{
    if (slot.busy) return 1;
    Tcl_Interp *interp = state().velInterp;
    if (interp == nullptr) return TCL_ERROR;

    slot.busy = true;
    std::string script = slot.script;   // the script may register a new one
    Tcl_Preserve(interp);
    Tcl_InterpState outer = Tcl_SaveInterpState(interp, TCL_OK);
    int code = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    Tcl_RestoreInterpState(interp, outer);
    Tcl_Release(interp);
    slot.busy = false;
    return code;
}

template <int Key>
int slotHandler()
{
    return runSlot(slots[Key - kFirstKey]);
}

// registerSlot --
//   "name script": registers the script for the event key with the host and
//   keeps it in the slot, replacing an earlier one. A script longer than the
//   slot holds is refused rather than cut, so no partial script ever runs.
int registerSlot(Tcl_Interp *interp, int argc, const char *argv[], int key, VelProc handler)
{
    if (argc < 2) {
        std::string usage = std::string(argv[0]) + " script";
        return wrongArgs(interp, usage.c_str());
    }
    if (std::char_traits<char>::length(argv[1]) > kMaxScript) {
        std::string text = std::string(argv[0]) + " maximum characters exceeded";
        return setVerdict(interp, TCL_ERROR, "TCL", "ERROR", text);
    }
    cVelSetKey(key, 1);
    cVelSetKey(kSlotCodeBase + key, 1);
    cVelSetProc(kSlotCodeBase + key, handler);
    slots[key - kFirstKey].script = argv[1];
    Tcl_ResetResult(interp);
    return TCL_OK;
}

template <int Key>
int slotCommand(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    return registerSlot(interp, argc, argv, Key, slotHandler<Key>);
}

Tcl_CmdProc *const slotCommands[] = {
    slotCommand<2>, slotCommand<3>, slotCommand<4>, slotCommand<5>, slotCommand<6>, slotCommand<7>,
};
static_assert(sizeof slotCommands / sizeof slotCommands[0] == kLastKey - kFirstKey + 1);

} // namespace

Tcl_CmdProc *slotCommandFor(int eventKey)
{
    if (eventKey < kFirstKey || eventKey > kLastKey) return nullptr;
    return slotCommands[eventKey - kFirstKey];
}

} // namespace veltcl
