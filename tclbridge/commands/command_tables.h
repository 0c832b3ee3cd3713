// command_tables.h --
//
//	The Tcl command tables that every interpreter of libVelTclTk receives.
//	The start-ups register them in the order declared here. Each function
//	returns TCL_OK, or TCL_ERROR with the interpreter's result saying why.

#ifndef VELTCL_COMMAND_TABLES_H
#define VELTCL_COMMAND_TABLES_H

#include <tcl.h>

namespace veltcl {

// registerSubmitCommands --
//   Registers command submission, GUI callbacks and script slots; also
//   defines the procedure vel_sendcommandblock (between vel_uidlpop and
//   vel_senderror). The register functions return TCL_OK or TCL_ERROR.
int registerSubmitCommands(Tcl_Interp *interp);

// registerQueryCommands --
//   Registers the data queries: vel_getdata, vel_getfilter, vel_getlist,
//   vel_getvalue, vel_getvector, vel_evalexpr.
int registerQueryCommands(Tcl_Interp *interp);

// registerFittedDataCommand --
//   Registers the object command cft_getfitteddata.
int registerFittedDataCommand(Tcl_Interp *interp);

// registerPickingCommands, registerGraphicsCommands --
//   Tk interpreters only: register picking and the graphics window's key
//   callback; then the graphics-window commands.
int registerPickingCommands(Tcl_Interp *interp);
int registerGraphicsCommands(Tcl_Interp *interp);

// releasePicking --
//   Unlinks every variable that picking linked and frees the picked lists,
//   before the interpreter goes; the next interpreter's main window starts
//   away from the graphics window, so its position is forgotten too.
void releasePicking(Tcl_Interp *interp);

// cancelCursorTimers --
//   Deletes the pending cursor-reset timers of vel_sendcommand and
//   vel_menucommand. Tcl fires C timers even after the interpreter is gone,
//   so the shutdown calls this before deleting the interpreter.
void cancelCursorTimers();

} // namespace veltcl

#endif
