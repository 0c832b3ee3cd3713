// tclpro.h --
//
//	The bytecode loader ("tbcload") and compiler ("compiler") packages
//	that every interpreter of the library provides, under the names of
//	the TclPro originals: the C entry points the library exports.

#ifndef VELTCL_TCLPRO_H
#define VELTCL_TCLPRO_H

#include <tcl.h>

#include "velkor_api.h"

struct Proc;

extern "C" {

// The loader: tbcload::bceval and tbcload::bcproc.

// Tbcload_Init --
//   The package initialiser: TbcloadInit.
VELKOR_PLUGIN_EXPORT int Tbcload_Init(Tcl_Interp *interp);

// Tbcload_SafeInit --
//   The package for safe interpreters: guards of compiled files find it,
//   but its commands refuse to load, so untrusted scripts never hand
//   bytecode to Tcl.
VELKOR_PLUGIN_EXPORT int Tbcload_SafeInit(Tcl_Interp *interp);

// TbcloadInit --
//   Creates tbcload::bceval and tbcload::bcproc, exports them and
//   provides the package. Returns TCL_ERROR with the reason in the
//   result (for instance another version already provided).
VELKOR_PLUGIN_EXPORT int TbcloadInit(Tcl_Interp *interp);

// TbcloadGetPackageName --
//   The package's name, "tbcload".
VELKOR_PLUGIN_EXPORT const char *TbcloadGetPackageName(void);

// TbcloadGetPatchLevels --
//   The package's version.
VELKOR_PLUGIN_EXPORT const char *TbcloadGetPatchLevels(void);

// Tbcload_EvalObjCmd --
//   tbcload::bceval image: loads the image and evaluates it in the
//   current context. An empty image does nothing. Any defect of the
//   image is an error that says what and where, before any of it runs.
VELKOR_PLUGIN_EXPORT int Tbcload_EvalObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);

// Tbcload_ProcObjCmd --
//   tbcload::bcproc name args body: Tcl's proc, which takes a
//   precompiled body as it is. A precompiled body defines one procedure
//   only: a second use is refused, since its record would be shared.
VELKOR_PLUGIN_EXPORT int Tbcload_ProcObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);

// ProcBodyNewObj --
//   A "procbody" object (reference count 0) owning one reference to procPtr.
VELKOR_PLUGIN_EXPORT Tcl_Obj *ProcBodyNewObj(Proc *procPtr);

// ProcBodyRegisterTypes --
//   Tcl 8.6 registers the procbody type itself; nothing is left to do.
VELKOR_PLUGIN_EXPORT void ProcBodyRegisterTypes(void);

// ProcBodyCleanupProc --
//   Frees a procedure record that no command uses.
VELKOR_PLUGIN_EXPORT void ProcBodyCleanupProc(Proc *procPtr);

// Counters the compiler keeps per interpreter.
struct CompilerContext {
    long procsSeen;       // proc commands met at the top level of compiled files
    long bodiesCompiled;  // of those, bodies precompiled
    long bodiesUnshared;  // body literals that several commands used
    long copiesMade;      // copies made to unshare them
};

// The compiler: compiler::compile and compiler::getBytecodeExtension.

// Compiler_Init --
//   CompilerInit, then provides the package.
VELKOR_PLUGIN_EXPORT int Compiler_Init(Tcl_Interp *interp);

// CompilerInit --
//   Creates the compiler's commands (exported from ::compiler) and its
//   LoaderError variable. Returns TCL_ERROR with the reason in the result.
VELKOR_PLUGIN_EXPORT int CompilerInit(Tcl_Interp *interp);

// CompilerGetPackageName --
//   The package's name, "compiler".
VELKOR_PLUGIN_EXPORT const char *CompilerGetPackageName(void);

// CompilerGetContext --
//   The counters of interp's compiler, created zero at the first call
//   and freed with the interpreter.
VELKOR_PLUGIN_EXPORT CompilerContext *CompilerGetContext(Tcl_Interp *interp);

// Compiler_CompileFile --
//   Compiles the script in file `inputFile` into the precompiled file
//   `outputFile` (NULL: the default name), with `preamble` (may be NULL)
//   copied in front of it. Nothing of the script runs. Returns TCL_OK
//   with an empty result, or TCL_ERROR with the reason.
VELKOR_PLUGIN_EXPORT int Compiler_CompileFile(Tcl_Interp *interp, const char *inputFile,
                                              const char *outputFile, const char *preamble);

// Compiler_CompileObj --
//   Compiles objPtr in place into bytecode; precompiled objects are left
//   alone. Returns TCL_ERROR in an interpreter being deleted.
VELKOR_PLUGIN_EXPORT int Compiler_CompileObj(Tcl_Interp *interp, Tcl_Obj *objPtr);

// Compiler_CompileObjCmd --
//   compiler::compile ?-preamble text? inputFile ?outputFile?
VELKOR_PLUGIN_EXPORT int Compiler_CompileObjCmd(ClientData clientData, Tcl_Interp *interp,
                                                int objc, Tcl_Obj *const objv[]);

// Compiler_GetBytecodeExtensionObjCmd --
//   compiler::getBytecodeExtension: ".tbc".
VELKOR_PLUGIN_EXPORT int Compiler_GetBytecodeExtensionObjCmd(ClientData clientData,
                                                             Tcl_Interp *interp, int objc,
                                                             Tcl_Obj *const objv[]);

}

#endif
