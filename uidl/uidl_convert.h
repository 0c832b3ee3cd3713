// uidl_convert.h --
//
//	Entry points of the UIDL converter: turns the host's UIDL menu and
//	dialog definition files into DURIZ Tcl files of uidlmenu and uidlexec
//	procedures. The converter runs in-process, one call at a time; its
//	failures are reported through the interpreter it is given: result,
//	error code and a non-zero return.
//
//	The Tcl command vel_vozaviradav is provided here as vozaviradavCmd, a
//	classic string command without client data, so the command table only
//	adds one entry:
//	    Tcl_CreateCommand(interp, "vel_vozaviradav", uidl::vozaviradavCmd,
//	                      nullptr, nullptr);

#ifndef UIDL_CONVERT_H
#define UIDL_CONVERT_H

#include <tcl.h>

namespace uidl {

// uidl_convert --
//   Runs the converter with a command-line style argument vector; argv[0]
//   is the caller's command name and is ignored. Returns 0 when nothing
//   was reported through interp, 1 when a failure was: interp's result
//   and error code then say why (interp may be null: then only the
//   return tells).
//
//   Writes the converted files, the error log the options ask for, and
//   the banner and reports on standard output.
int uidl_convert(Tcl_Interp *interp, int argc, const char *argv[]);

// vozaviradavCmd --
//   The Tcl command vel_vozaviradav: checks that the joined options fit
//   in 255 characters, then runs uidl_convert with the command's own
//   vector and interpreter. Returns TCL_OK when the converter returned
//   0, TCL_ERROR otherwise, with the result and error code set.
int vozaviradavCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char *argv[]);

} // namespace uidl

#endif
