// graphics_commands.cpp --
//
//	The graphics-window table of a Tk interpreter: finding a graphics
//	window, zoom, the active window, dynamic rotation of the model or the
//	light, and the redraw rate. Each command hands its arguments to the
//	host as they are; only the info value and the dynamic object are
//	checked here.

#include "command_support.h"
#include "command_tables.h"

#include <velkor_api.h>

#include <cstring>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxZoomWord = 7;

// FindWnCmd --
//   vel_graphics_findwn a b: the host's window number.
int FindWnCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 3) return wrongArgs(interp, "vel_graphics_findwn a b");
    int a, b;
    if (Tcl_GetInt(interp, argv[1], &a) != TCL_OK || Tcl_GetInt(interp, argv[2], &b) != TCL_OK)
        return TCL_ERROR;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d", cVelGraph_FindWn(a, b)));
    return TCL_OK;
}

// InfoCmd --
//   vel_graphics_info n: only 1 is known, and its answer is 0.
int InfoCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_graphics_info n");
    int n;
    if (Tcl_GetInt(interp, argv[1], &n) != TCL_OK) return TCL_ERROR;
    if (n == 1) {
        Tcl_SetResult(interp, const_cast<char *>("0"), TCL_STATIC);
        return TCL_OK;
    }
    const char *before = "bad info value \"";
    const char *after = "\": must be > 0 and < 2";
    setErrorCode(interp, {"TK", "ERROR", before, argv[1], after});
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s%s%s", before, argv[1], after));
    return TCL_ERROR;
}

// ZoomCmd --
//   vel_graphics_zoom word: the host takes words of at most 7 characters; a
//   longer one is refused, since cutting it could name another zoom.
int ZoomCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_graphics_zoom word");
    if (std::strlen(argv[1]) > kMaxZoomWord)
        return setVerdict(interp, TCL_ERROR, "TK", "ERROR",
                          std::string("bad zoom word \"") + argv[1] + "\": at most 7 characters");
    cVelGraphics_Zoom(argv[1]);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// SettingCmd --
//   vel_graphics_activewin n and vel_graphics_rate n
template <void (*setting)(int)>
int SettingCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, (std::string(argv[0]) + " n").c_str());
    int n;
    if (Tcl_GetInt(interp, argv[1], &n) != TCL_OK) return TCL_ERROR;
    setting(n);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// DynamicCmd --
//   vel_graphics_dynamic onoff ?object?: dynamic rotation on for the
//   model (the default) or the light, or off. The object reaches the host
//   with its case as given.
int DynamicCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2 || argc > 3)
        return setVerdict(interp, TCL_ERROR, "TK", "ERROR",
                          "wrong # args: should be \"vel_graphics_dynamic onoff ?object?\"");
    const char *object = argc == 3 ? argv[2] : "model";
    if (strcasecmp(object, "model") != 0 && strcasecmp(object, "light") != 0) {
        const char *before = "bad option \"";
        const char *after = "\": must be model or light";
        setErrorCode(interp, {"TK", "ERROR", before, object, after});
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s%s%s", before, object, after));
        return TCL_ERROR;
    }
    int on;
    if (Tcl_GetInt(interp, argv[1], &on) != TCL_OK) return TCL_ERROR;
    if (on) {
        cVelGraphics_Dynamic(1);
        cVelGraphics_ModelLight(object);
    } else {
        cVelGraphics_Dynamic(0);
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

} // namespace

int registerGraphicsCommands(Tcl_Interp *interp)
{
    static const CommandEntry table[] = {
        {"vel_graphics_findwn", FindWnCmd},
        {"vel_graphics_info", InfoCmd},
        {"vel_graphics_zoom", ZoomCmd},
        {"vel_graphics_activewin", SettingCmd<cVelGraphics_ActiveWin>},
        {"vel_graphics_dynamic", DynamicCmd},
        {"vel_graphics_rate", SettingCmd<cVelGraphics_Rate>},
    };
    createCommands(interp, table);
    return TCL_OK;
}

} // namespace veltcl
