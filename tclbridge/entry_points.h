// entry_points.h --
//
//	The exports through which the host hands libVelTclTk its tilde
//	commands. Each takes the whole command text and returns 0; failures
//	reach the user through the host.

#ifndef VELTCL_ENTRY_POINTS_H
#define VELTCL_ENTRY_POINTS_H

#include <tcl.h>

#include "velkor_api.h"

extern "C" {

VELKOR_PLUGIN_EXPORT int cVel_Tcl_Eval(const char *text);       // ~tcl
VELKOR_PLUGIN_EXPORT int cVel_Tcl_EvalFile(const char *text);   // a Tcl script file
VELKOR_PLUGIN_EXPORT int cVel_Tk_Main(const char *text);        // ~tk
VELKOR_PLUGIN_EXPORT int cVel_Duriz_Entry(const char *text);    // ~eui

// The interactive shell: a Tk application on the given interpreter (which
// is velInterp) that runs until its last main window closes, then shuts
// the interpreter down and returns 0.
VELKOR_PLUGIN_EXPORT int cVelTclTk_Tk_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc,
                                           Tcl_Interp *interp);

}

#endif
