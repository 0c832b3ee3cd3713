// key_focus.h --
//
//	What both deliveries of the host's keyboard messages (X11 and Windows)
//	need: Tk hands key events only to the window with the keyboard focus,
//	which the host's graphics window, not Tk, holds while the user types.

#ifndef VELTCL_KEY_FOCUS_H
#define VELTCL_KEY_FOCUS_H

#include <initializer_list>
#include <string>

#include <tcl.h>

namespace veltcl {

// evalWords --
//   Evaluates the words (at most eight) as one global command; returns the
//   completion code and leaves the result in interp.
int evalWords(Tcl_Interp *interp, std::initializer_list<std::string> words);

// claimFocus --
//   Gives the window at path the keyboard focus unless the focus is already
//   inside it (on it or one of its descendants). Changes interp's result.
void claimFocus(Tcl_Interp *interp, const std::string &path);

} // namespace veltcl

#endif
