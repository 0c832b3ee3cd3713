// library_state.h --
//
//	The process-wide state of libVelTclTk, in one place: zero when the
//	library is loaded and set back to zero by shutdownInterp.

#ifndef VELTCL_LIBRARY_STATE_H
#define VELTCL_LIBRARY_STATE_H

#include <string>

#include <tcl.h>

namespace veltcl {

struct LibraryState {
    Tcl_Interp *velInterp = nullptr;   // the one interpreter, null when none
    bool euiRequested = false;         // the current entry's word was "~eui"
    bool interpCreatedNow = false;     // the current entry created velInterp
    bool exitRequested = false;        // set by the replacement exit, a failed GUI start
    bool tkInitialized = false;        // the Tk start-up ran on velInterp
    bool euiWithoutGui = false;        // ~eui was served by plain Tcl, GUI off
    int savedCursor = 0;               // last vel_setcursor shape, 0 to 3
    int pickDone = 0;                  // the picking-finished indicator

    // The Tcl variable linked to pickDone while picking waits for "done";
    // serviceEventsProc refreshes it. The link dies with the interpreter,
    // so the shutdown clears both.
    bool pickDoneLinked = false;
    std::string pickDoneVarName;       // at most 255 characters

    // The interactive shell holds the host's call: there an exit only
    // marks exitRequested, even from an event handler.
    bool shellRunning = false;
};

// state --
//   The library's state; there is exactly one.
LibraryState &state();

} // namespace veltcl

#endif
