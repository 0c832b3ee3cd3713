// tcl_internals.h --
//
//	Tcl's private headers, for the parts of the bytecode loader and
//	compiler that build or read Tcl's ByteCode, Proc and aux data
//	records. Only functions that libtcl8.6 exports are called; the
//	records are laid out by these headers.

#ifndef VELTCL_TCL_INTERNALS_H
#define VELTCL_TCL_INTERNALS_H

// What Tcl's configure would have found on every platform we build for;
// without these the port header declares its own stand-ins.
#ifndef HAVE_UNISTD_H
#define HAVE_UNISTD_H 1
#endif
#ifndef HAVE_STDLIB_H
#define HAVE_STDLIB_H 1
#endif
#ifndef HAVE_STRING_H
#define HAVE_STRING_H 1
#endif
#ifndef HAVE_LIMITS_H
#define HAVE_LIMITS_H 1
#endif
#ifndef HAVE_SYS_PARAM_H
#define HAVE_SYS_PARAM_H 1
#endif
#ifndef HAVE_STDINT_H
#define HAVE_STDINT_H 1
#endif
#ifndef HAVE_INTPTR_T
#define HAVE_INTPTR_T 1
#endif
#ifndef HAVE_UINTPTR_T
#define HAVE_UINTPTR_T 1
#endif
#ifndef HAVE_INTTYPES_H
#define HAVE_INTTYPES_H 1
#endif

extern "C" {
#include <tclInt.h>
#include <tclCompile.h>
}

#endif
