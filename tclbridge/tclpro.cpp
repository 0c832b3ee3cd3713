// tclpro.cpp --
//
//	Our own "tbcload" and "compiler" packages. Scripts that carry their
//	own `package require tbcload` still find the package, and a
//	precompiled body fails at once with an error that says why, instead
//	of an "invalid command name" somewhere later.

#include "tclpro.h"

namespace {

// The versions of the TclPro packages that the host's scripts ask for.
const char tbcloadVersion[] = "1.7";
const char compilerVersion[] = "1.7";

// Sets the result and error code of a refused request; returns TCL_ERROR.
int refuse(Tcl_Interp *interp, Tcl_Obj *command, const char *what)
{
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: %s", Tcl_GetString(command), what));
    Tcl_SetErrorCode(interp, "TCL", "UNSUPPORTED", "bytecode", nullptr);
    return TCL_ERROR;
}

const char noLoader[] =
    "cannot load a precompiled script: this build has no TclPro bytecode loader";

} // namespace

extern "C" {

int Tbcload_EvalObjCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const objv[])
{
    return refuse(interp, objv[0], noLoader);
}

int Tbcload_ProcObjCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const objv[])
{
    return refuse(interp, objv[0], noLoader);
}

int Compiler_CompileObjCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const objv[])
{
    return refuse(interp, objv[0],
                  "cannot compile to bytecode: this build has no TclPro bytecode compiler");
}

/*
 * Tbcload_Init --
 *
 *	Creates tbcload::bceval and tbcload::bcproc and provides "tbcload".
 *	Returns TCL_ERROR, with the reason in the result, when the
 *	interpreter already holds another version of the package.
 */
int Tbcload_Init(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "tbcload::bceval", Tbcload_EvalObjCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "tbcload::bcproc", Tbcload_ProcObjCmd, nullptr, nullptr);
    return Tcl_PkgProvide(interp, "tbcload", tbcloadVersion);
}

// The refusing commands are as safe as the package gets.
int Tbcload_SafeInit(Tcl_Interp *interp)
{
    return Tbcload_Init(interp);
}

/*
 * Compiler_Init --
 *
 *	Creates compiler::compile and provides "compiler"; the same result
 *	as Tbcload_Init.
 */
int Compiler_Init(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "compiler::compile", Compiler_CompileObjCmd, nullptr, nullptr);
    return Tcl_PkgProvide(interp, "compiler", compilerVersion);
}

} // extern "C"
