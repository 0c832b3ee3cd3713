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

// The signature line our compiler writes (format 2, which the loaders of
// the 1.x line read), without the Tcl version.
extern const char signaturePrefix[];

/*
 * writeScriptImage --
 *
 *	Appends to `out` the image of `compiled`, a bytecode object that Tcl
 *	just compiled from a script at the top level of `interp`. Procedure
 *	bodies are compiled on the way (nothing is executed); `counters`
 *	gets what was found. Returns TCL_ERROR with the message in the
 *	interpreter's result when a procedure cannot be compiled.
 */
int writeScriptImage(Tcl_Interp *interp, Tcl_Obj *compiled, CompilerContext &counters, std::string &out);

} // namespace tbc

#endif
