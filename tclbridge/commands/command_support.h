// command_support.h --
//
//	What the command tables share: how a command leaves its verdict in the
//	interpreter (the result text and the error code that scripts read from
//	errorCode), and the cutting of argument texts to their buffer limits.

#ifndef VELTCL_COMMAND_SUPPORT_H
#define VELTCL_COMMAND_SUPPORT_H

#include <tcl.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace veltcl {

// setErrorCode --
//   Sets the interpreter's error code to the list of texts. The global
//   errorCode variable is written as well, also when the command succeeds:
//   scripts read the host's verdict of a successful call from it, and Tcl
//   itself only copies the error code there when an error unwinds.
void setErrorCode(Tcl_Interp *interp, std::initializer_list<std::string_view> texts);

// setVerdict --
//   Sets the result to text and the error code to {first second text}.
//   Returns code, so a command can end with "return setVerdict(...)".
int setVerdict(Tcl_Interp *interp, int code, const char *first, const char *second,
               std::string_view text);

// failWithInfo --
//   Fails like setVerdict with TCL_ERROR, after starting errorInfo with
//   info (the result is reset first, so errorInfo does not repeat it).
int failWithInfo(Tcl_Interp *interp, const char *info, const char *first, const char *second,
                 std::string_view text);

// wrongArgs --
//   Fails with "wrong # args: should be \"usage\"" and error code
//   {TCL ERROR text}. Returns TCL_ERROR.
int wrongArgs(Tcl_Interp *interp, const char *usage);

// One classic string command of a table.
struct CommandEntry {
    const char *name;
    Tcl_CmdProc *proc;
};

// createCommands --
//   Creates the table's commands, in order, without client data.
template <size_t N>
void createCommands(Tcl_Interp *interp, const CommandEntry (&table)[N])
{
    for (const CommandEntry &entry : table)
        Tcl_CreateCommand(interp, entry.name, entry.proc, nullptr, nullptr);
}

// firstChars --
//   The first limit characters of text (all of it when shorter).
std::string firstChars(const char *text, size_t limit);

} // namespace veltcl

#endif
