// cursor_timers.h --
//
//	The cursor-reset timers of vel_sendcommand and vel_menucommand: a
//	quarter of a second after the last of a burst of submissions the host
//	cursor goes back to shape 0. Each command keeps its own timer, so one
//	does not cancel the other's.

#ifndef VELTCL_CURSOR_TIMERS_H
#define VELTCL_CURSOR_TIMERS_H

namespace veltcl {

enum class CursorTimer { sendCommand, menuCommand };

// stopCursorTimer --
//   Deletes the timer's pending reset, if any.
void stopCursorTimer(CursorTimer which);

// startCursorTimer --
//   Schedules the timer's reset 250 milliseconds from now, replacing a
//   pending one.
void startCursorTimer(CursorTimer which);

} // namespace veltcl

#endif
