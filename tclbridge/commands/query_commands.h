// query_commands.h --
//
//	The data query commands kept in sources of their own, for the table in
//	query_commands.cpp.

#ifndef VELTCL_QUERY_COMMANDS_H
#define VELTCL_QUERY_COMMANDS_H

#include <tcl.h>

namespace veltcl {

// vel_getvalue for one query item: the value, or the host's verdict as an
// error. vel_getvector answers scalars through it.
int getValue(Tcl_Interp *interp, const char *item);

Tcl_CmdProc GetValueCmd;
Tcl_CmdProc EvalExprCmd;
Tcl_CmdProc GetVectorCmd;
Tcl_CmdProc GetListCmd;

} // namespace veltcl

#endif
