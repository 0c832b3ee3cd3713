// win32_key_events.cpp --
//
//	The window-system messages that the host hands on from its graphics
//	window, on Windows: they are Windows messages already, so each goes to
//	Tk's own window procedure for the target's window, which turns it into
//	Tk's key events as it does for messages from the system itself. Tk
//	gives key events to the window with its focus only, so the target
//	takes the focus first, as on X11.

#include "x11_key_events.h"

#include "key_focus.h"

#include <windows.h>
#include <tkPlatDecls.h>

// Tk's window procedure for its child windows (exported by Tk, declared in
// its internal headers only).
extern "C" LRESULT CALLBACK TkWinChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace veltcl {

Tk_Window windowOfHandle(Tcl_Interp *interp, unsigned long handle)
{
    if (Tk_MainWindow(interp) == nullptr || handle == 0) return nullptr;
    return Tk_HWNDToWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle)));
}

// Only the keyboard messages are handed on; the interpreter's result and
// error state are kept.
void forwardWindowMessage(Tcl_Interp *interp, Tk_Window target, int message, uint64_t wParam,
                          int64_t lParam)
{
    if (target == nullptr) return;
    if (message != kKeyDownMessage && message != kKeyUpMessage && message != kCharMessage) return;
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    Tk_MakeWindowExist(target);
    claimFocus(interp, Tk_PathName(target));
    // The window procedure services the events it queued, as the X11
    // delivery handles its events at once; that takes the service mode
    // that the host's own event handling has.
    int mode = Tcl_SetServiceMode(TCL_SERVICE_ALL);
    TkWinChildProc(Tk_GetHWND(Tk_WindowId(target)), static_cast<UINT>(message), static_cast<WPARAM>(wParam),
                   static_cast<LPARAM>(lParam));
    Tcl_SetServiceMode(mode);
    Tcl_RestoreInterpState(interp, saved);
}

} // namespace veltcl
