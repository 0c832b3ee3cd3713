// tclsh_main.cpp --
//
//	A plain Tcl shell with the bytecode loader and compiler packages
//	provided, for the tests and the benchmark: runs the script file named
//	by its first argument (the rest become argv) and exits with 0 when it
//	succeeded, 1 with the error information on standard error otherwise.

#include <cstdio>

#include <tcl.h>

#include "tclpro.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: tclpro_tclsh script ?arg ...?\n", stderr);
        return 2;
    }
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_Obj *args = Tcl_NewListObj(0, nullptr);
    for (int i = 2; i < argc; ++i) Tcl_ListObjAppendElement(nullptr, args, Tcl_NewStringObj(argv[i], -1));
    Tcl_SetVar2Ex(interp, "argv", nullptr, args, TCL_GLOBAL_ONLY);
    int code = Tcl_Init(interp);
    if (code == TCL_OK) code = Tbcload_Init(interp);
    if (code == TCL_OK) code = Compiler_Init(interp);
    if (code == TCL_OK) {
        Tcl_StaticPackage(interp, "tbcload", Tbcload_Init, Tbcload_SafeInit);
        Tcl_StaticPackage(interp, "compiler", Compiler_Init, nullptr);
        code = Tcl_EvalFile(interp, argv[1]);
    }
    if (code != TCL_OK) {
        const char *info = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
        std::fprintf(stderr, "%s\n", info ? info : Tcl_GetStringResult(interp));
    }
    Tcl_DeleteInterp(interp);
    Tcl_Finalize();
    return code == TCL_OK ? 0 : 1;
}
