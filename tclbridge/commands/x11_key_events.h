// x11_key_events.h --
//
//	The window-system messages that the host hands on from its graphics
//	window, turned into Tk events on X11. The host numbers its messages as
//	Windows does; only the keyboard ones mean something here: a key going
//	down or up (wParam the virtual-key code) and a typed character (wParam
//	the character). Everything else is ignored.

#ifndef VELTCL_X11_KEY_EVENTS_H
#define VELTCL_X11_KEY_EVENTS_H

#include <cstdint>

#include <tk.h>

namespace veltcl {

// The host's message numbers for the keyboard.
constexpr int kKeyDownMessage = 0x100;
constexpr int kKeyUpMessage = 0x101;
constexpr int kCharMessage = 0x102;

// windowOfHandle --
//   The Tk window of interp's application whose native window is handle, or
//   null when there is none.
Tk_Window windowOfHandle(Tcl_Interp *interp, unsigned long handle);

// forwardWindowMessage --
//   Delivers one message to target as Tk key events. Tk only hands key
//   events to the window with the keyboard focus, so target gets the focus
//   first unless it already holds it (or, for a window with children, one
//   of them does). A character that the display's keymap cannot type
//   arrives as the virtual event <<GraphicsKeyChar>> with the character as
//   its data (%d). The interpreter's result and error state are kept.
void forwardWindowMessage(Tcl_Interp *interp, Tk_Window target, int message, uint64_t wParam,
                          int64_t lParam);

} // namespace veltcl

#endif
