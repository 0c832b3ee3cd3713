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
VELKOR_PLUGIN_EXPORT int Tbcload_Init(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int Tbcload_SafeInit(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int TbcloadInit(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT const char *TbcloadGetPackageName(void);
VELKOR_PLUGIN_EXPORT const char *TbcloadGetPatchLevels(void);
VELKOR_PLUGIN_EXPORT int Tbcload_EvalObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);
VELKOR_PLUGIN_EXPORT int Tbcload_ProcObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);
VELKOR_PLUGIN_EXPORT Tcl_Obj *ProcBodyNewObj(Proc *procPtr);
VELKOR_PLUGIN_EXPORT void ProcBodyRegisterTypes(void);
VELKOR_PLUGIN_EXPORT void ProcBodyCleanupProc(Proc *procPtr);

// Counters the compiler keeps per interpreter.
struct CompilerContext {
    long procsSeen;       // proc commands met at the top level of compiled files
    long bodiesCompiled;  // of those, bodies precompiled
    long bodiesUnshared;  // body literals that several commands used
    long copiesMade;      // copies made to unshare them
};

// The compiler: compiler::compile and compiler::getBytecodeExtension.
VELKOR_PLUGIN_EXPORT int Compiler_Init(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int CompilerInit(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT const char *CompilerGetPackageName(void);
VELKOR_PLUGIN_EXPORT CompilerContext *CompilerGetContext(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int Compiler_CompileFile(Tcl_Interp *interp, const char *inputFile,
                                              const char *outputFile, const char *preamble);
VELKOR_PLUGIN_EXPORT int Compiler_CompileObj(Tcl_Interp *interp, Tcl_Obj *objPtr);
VELKOR_PLUGIN_EXPORT int Compiler_CompileObjCmd(ClientData clientData, Tcl_Interp *interp,
                                                int objc, Tcl_Obj *const objv[]);
VELKOR_PLUGIN_EXPORT int Compiler_GetBytecodeExtensionObjCmd(ClientData clientData,
                                                             Tcl_Interp *interp, int objc,
                                                             Tcl_Obj *const objv[]);

}

#endif
