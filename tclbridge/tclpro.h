// tclpro.h --
//
//	The bytecode loader ("tbcload") and compiler ("compiler") packages
//	that every interpreter of the library provides. The TclPro originals
//	are not available here, so these initializers register the packages
//	and their commands under the original names, and the commands refuse
//	precompiled scripts with a clear error.

#ifndef VELTCL_TCLPRO_H
#define VELTCL_TCLPRO_H

#include <tcl.h>

#include "velkor_api.h"

extern "C" {

VELKOR_PLUGIN_EXPORT int Tbcload_Init(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int Tbcload_SafeInit(Tcl_Interp *interp);
VELKOR_PLUGIN_EXPORT int Compiler_Init(Tcl_Interp *interp);

// The commands tbcload::bceval, tbcload::bcproc and compiler::compile.
VELKOR_PLUGIN_EXPORT int Tbcload_EvalObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);
VELKOR_PLUGIN_EXPORT int Tbcload_ProcObjCmd(ClientData clientData, Tcl_Interp *interp,
                                            int objc, Tcl_Obj *const objv[]);
VELKOR_PLUGIN_EXPORT int Compiler_CompileObjCmd(ClientData clientData, Tcl_Interp *interp,
                                                int objc, Tcl_Obj *const objv[]);

}

#endif
