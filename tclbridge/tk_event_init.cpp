// tk_event_init.cpp --
//
//	TkEventInit, the one name of Tk's event dispatcher that the library
//	exports as a function of its own. Tk 8.6 keeps its own TkEventInit to
//	itself, so a host could not reach it through the library; every other
//	dispatcher name is Tk's (forwarded to Tk's DLL on Windows, found in
//	the library's dependency on Tk through dlsym elsewhere).

#include "velkor_api.h"

extern "C" {

// TkEventInit --
//   Makes Tk's event module ready for use. Tk 8.6 sets the module up by
//   itself, per thread, before its first main window exists, so there is
//   nothing left to do.
VELKOR_PLUGIN_EXPORT void TkEventInit(void)
{
}

}
