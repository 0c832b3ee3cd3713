// entry_points.h --
//
//	The exports through which the host hands libVelTclTk its tilde
//	commands. Each takes the whole command text and returns 0; failures
//	reach the user through the host. When the program that loaded the
//	library lacks host functions, each says so on standard error and
//	returns 1 without doing anything.

#ifndef VELTCL_ENTRY_POINTS_H
#define VELTCL_ENTRY_POINTS_H

#include <tcl.h>

#include "velkor_api.h"

extern "C" {

// cVel_Tcl_Eval --
//   ~tcl,command: evaluates the command, creating the interpreter (and
//   registering the host callbacks) when there is none.
VELKOR_PLUGIN_EXPORT int cVel_Tcl_Eval(const char *text);

// cVel_Tcl_EvalFile --
//   Runs a script file with arguments; the request is the second field
//   of the text. Registers no host callbacks.
VELKOR_PLUGIN_EXPORT int cVel_Tcl_EvalFile(const char *text);

// cVel_Tk_Main --
//   ~tk,command: evaluates the command in the Tk interpreter, creating an
//   embedded one or running the interactive shell when there is none.
//   Refused while a plain Tcl interpreter lives.
VELKOR_PLUGIN_EXPORT int cVel_Tk_Main(const char *text);

// cVel_Duriz_Entry --
//   ~eui: starts the menu system, in a plain Tcl interpreter while the
//   host GUI is off and in an embedded Tk one while it is on.
VELKOR_PLUGIN_EXPORT int cVel_Duriz_Entry(const char *text);

// cVelTclTk_Tk_Main --
//   The interactive shell: a Tk application on the given interpreter
//   (which is velInterp) that runs until its last main window closes,
//   then shuts the interpreter down and returns 0. Reads the host's
//   standard input and leaves what it did not read there.
VELKOR_PLUGIN_EXPORT int cVelTclTk_Tk_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc,
                                           Tcl_Interp *interp);

}

#endif
