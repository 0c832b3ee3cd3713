// tbc_writer.h --
//
//	Writes Tcl 8.6 ByteCode as the text of a precompiled script image:
//	the signature line and the top-level block, in which every `proc`
//	command whose words are all literals gets its body precompiled and
//	is redirected to tbcload::bcproc.

#ifndef VELTCL_TBC_WRITER_H
#define VELTCL_TBC_WRITER_H

#include <string>

#include <tcl.h>

#include "tclpro.h"

namespace tbc {

// signatureLine --
//   The signature line our compiler writes, for the running Tcl's version.
std::string signatureLine();

// writeScriptImage --
//   Appends to `out` the image (signature line and block) of `compiled`,
//   a bytecode object that Tcl just compiled from a script at the top
//   level of `interp`. Procedure bodies are compiled on the way (nothing
//   is executed); `counters` gets what was found. Whatever is written
//   passes our loader's checks. Returns TCL_ERROR with the message in
//   the interpreter's result when a procedure cannot be compiled.
int writeScriptImage(Tcl_Interp *interp, Tcl_Obj *compiled, CompilerContext &counters, std::string &out);

} // namespace tbc

#endif
