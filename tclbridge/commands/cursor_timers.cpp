// cursor_timers.cpp --
//
//	The two cursor-reset timers. They are Tcl C timers, which belong to the
//	thread's event loop rather than to an interpreter: they fire only while
//	Tcl services events, and would still fire after the interpreter is gone,
//	so the shutdown deletes them with cancelCursorTimers.

#include "cursor_timers.h"

#include "command_tables.h"

#include <tcl.h>
#include <velkor_api.h>

namespace veltcl {

namespace {

constexpr int kResetDelayMs = 250;

Tcl_TimerToken timerTokens[2];   // null when no reset is pending

Tcl_TimerToken &tokenOf(CursorTimer which) { return timerTokens[static_cast<int>(which)]; }

// resetCursor --
//   Timer handler: the token is spent, and the cursor goes back to shape 0.
void resetCursor(ClientData clientData)
{
    *static_cast<Tcl_TimerToken *>(clientData) = nullptr;
    int shape = 0;
    GRCURS(&shape);
}

} // namespace

void stopCursorTimer(CursorTimer which)
{
    Tcl_TimerToken &token = tokenOf(which);
    if (token != nullptr) {
        Tcl_DeleteTimerHandler(token);
        token = nullptr;
    }
}

void startCursorTimer(CursorTimer which)
{
    // A command run from inside the host call may have scheduled one since.
    stopCursorTimer(which);
    Tcl_TimerToken &token = tokenOf(which);
    token = Tcl_CreateTimerHandler(kResetDelayMs, resetCursor, &token);
}

void cancelCursorTimers()
{
    stopCursorTimer(CursorTimer::sendCommand);
    stopCursorTimer(CursorTimer::menuCommand);
}

} // namespace veltcl
