// query_commands.h --
//
//	The data query commands kept in sources of their own, for the table in
//	query_commands.cpp.

#ifndef VELTCL_QUERY_COMMANDS_H
#define VELTCL_QUERY_COMMANDS_H

#include <tcl.h>

#include <cstring>

namespace veltcl {

// The text buffer of a value query: N blanks and a NUL, as the host
// expects to find it.
template <size_t N>
struct BlankText {
    static constexpr size_t kSize = N;
    char text[N + 1];
    BlankText()
    {
        std::memset(text, ' ', N);
        text[N] = '\0';
    }
};

constexpr size_t kValueTextSize = 32;   // a character parameter value

// getValue --
//   vel_getvalue for one query item: the value, or the host's verdict as an
//   error. vel_getvector answers scalars through it.
int getValue(Tcl_Interp *interp, const char *item);

// GetValueCmd, EvalExprCmd, GetVectorCmd, GetListCmd --
//   The commands vel_getvalue, vel_evalexpr, vel_getvector and
//   vel_getlist, which registerQueryCommands creates.
Tcl_CmdProc GetValueCmd;
Tcl_CmdProc EvalExprCmd;
Tcl_CmdProc GetVectorCmd;
Tcl_CmdProc GetListCmd;

} // namespace veltcl

#endif
