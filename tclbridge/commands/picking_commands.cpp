// picking_commands.cpp --
//
//	The picking table of a Tk interpreter: picking of entities and of
//	locations in the host's graphics window, and the key callback of that
//	window. While picking runs, the host reports every pointer event to
//	pickEventProc, which keeps the Tk main window over the graphics window,
//	turns the report into Tk events on "." and mirrors it in the elements
//	of a Tcl array linked to the library's copy of the report. Scripts
//	react through bindings on ".", traces on the array and on the done
//	variable, or by waiting on that variable.
//
//	The dump commands copy the host's picks into texts that Tcl owns (a
//	linked string is reallocated by Tcl whenever a script writes it), so
//	they are made with Tcl_Alloc and freed with Tcl_Free.

#include "command_support.h"
#include "command_tables.h"
#include "graphics_guard.h"
#include "library_state.h"
#include "query_commands.h"
#include "x11_key_events.h"

#include <velkor_api.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxName = 255;   // array and variable names
constexpr int kMaxRangeItems = 80;

// The picking state that outlives a single command; pickDone and its
// variable live in the library state, which the shutdown clears.
struct PickingState {
    std::string pickArrayName;
    PickEvent event{};                 // target of the linked event elements
    char *entityList = nullptr;        // Tcl_Alloc'd, linked as "(entityList)"
    char *duplicateList = nullptr;     // linked as "(duplicateList)"
    char *xyzList = nullptr;           // linked as "(xyzList)"
    double lastWindowX = 0;            // graphics window position last applied to "."
    double lastWindowY = 0;
    unsigned long keyWindow = 0;       // native window of vel_graph_keycb
};

PickingState &picking()
{
    static PickingState thePicking;
    return thePicking;
}

// The linked event elements, in the order they are linked and updated.
struct EventElement {
    const char *name;
    size_t offset;
    int type;
};

const EventElement kEventElements[] = {
    {"(EventType)", offsetof(PickEvent, EventType), TCL_LINK_INT},
    {"(MouseButton)", offsetof(PickEvent, MouseButton), TCL_LINK_INT},
    {"(ButtonMask)", offsetof(PickEvent, ButtonMask), TCL_LINK_INT},
    {"(ScreenX)", offsetof(PickEvent, ScreenX), TCL_LINK_INT},
    {"(ScreenY)", offsetof(PickEvent, ScreenY), TCL_LINK_INT},
    {"(EntityNumber)", offsetof(PickEvent, EntityNumber), TCL_LINK_INT},
    {"(EntityType)", offsetof(PickEvent, EntityType), TCL_LINK_INT},
    {"(GlobalX)", offsetof(PickEvent, GlobalX), TCL_LINK_DOUBLE},
    {"(GlobalY)", offsetof(PickEvent, GlobalY), TCL_LINK_DOUBLE},
    {"(GlobalZ)", offsetof(PickEvent, GlobalZ), TCL_LINK_DOUBLE},
    {"(WpX)", offsetof(PickEvent, WpX), TCL_LINK_DOUBLE},
    {"(WpY)", offsetof(PickEvent, WpY), TCL_LINK_DOUBLE},
};

// The list elements and the texts they are linked to.
struct ListElement {
    const char *name;
    char *PickingState::*text;
};

const ListElement kEntityList = {"(entityList)", &PickingState::entityList};
const ListElement kDuplicateList = {"(duplicateList)", &PickingState::duplicateList};
const ListElement kXyzList = {"(xyzList)", &PickingState::xyzList};
const ListElement kListElements[] = {kEntityList, kDuplicateList, kXyzList};

std::string elementName(const char *element)
{
    return picking().pickArrayName + element;
}

int argumentCount(Tcl_Interp *interp, const char *command)
{
    return setVerdict(interp, TCL_ERROR, "TK", "ERROR",
                      std::string(command) + " with wrong number of arguments");
}

// nameTooLong --
//   Names are kept to the host's 255 characters; a longer one is refused
//   rather than cut to the name of some other variable.
int nameTooLong(Tcl_Interp *interp, const char *command, const char *what)
{
    return setVerdict(interp, TCL_ERROR, "TK", "ERROR",
                      std::string(command) + ": " + what + " longer than 255 characters");
}

void unlinkEventElements(Tcl_Interp *interp)
{
    for (const EventElement &element : kEventElements)
        Tcl_UnlinkVar(interp, elementName(element.name).c_str());
}

void unlinkDoneVariable(Tcl_Interp *interp)
{
    LibraryState &lib = state();
    if (!lib.pickDoneLinked) return;
    Tcl_UnlinkVar(interp, lib.pickDoneVarName.c_str());
    lib.pickDoneLinked = false;
}

// dropList --
//   Unlinks a list element and frees its text.
void dropList(Tcl_Interp *interp, const ListElement &list)
{
    Tcl_UnlinkVar(interp, elementName(list.name).c_str());
    char *&text = picking().*list.text;
    Tcl_Free(text);
    text = nullptr;
}

// startPicking --
//   Links the array's event elements to the report copy, after the links
//   of an earlier pick (its done variable, its array) are gone. Returns
//   TCL_OK, or TCL_ERROR with Tcl's reason when an element cannot be
//   linked (the array name is a scalar, say); nothing stays linked then.
int startPicking(Tcl_Interp *interp, const char *command, const char *arrayName)
{
    if (std::strlen(arrayName) > kMaxName) return nameTooLong(interp, command, "array name");
    unlinkDoneVariable(interp);
    unlinkEventElements(interp);
    for (const ListElement &list : kListElements) Tcl_UnlinkVar(interp, elementName(list.name).c_str());
    PickingState &pick = picking();
    pick.pickArrayName = arrayName;
    char *record = reinterpret_cast<char *>(&pick.event);
    for (const EventElement &element : kEventElements) {
        if (Tcl_LinkVar(interp, elementName(element.name).c_str(), record + element.offset,
                        element.type) != TCL_OK) {
            Tcl_Obj *reason = Tcl_GetObjResult(interp);
            Tcl_IncrRefCount(reason);
            unlinkEventElements(interp);
            Tcl_SetObjResult(interp, reason);
            Tcl_DecrRefCount(reason);
            return TCL_ERROR;
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int readInts(Tcl_Interp *interp, const char *argv[], int *values, int count)
{
    for (int k = 0; k < count; ++k)
        if (Tcl_GetInt(interp, argv[k], &values[k]) != TCL_OK) return TCL_ERROR;
    return TCL_OK;
}

// windowPosition --
//   The graphics window's position on one axis, or last when the host
//   cannot tell.
double windowPosition(const char *item, double last)
{
    double number = 0;
    BlankText<kValueTextSize> text;
    int kind = 0;
    return cVelGetValue(item, &number, text.text, &kind) > 1 ? last : number;
}

// evalFormatted --
//   Evaluates a formatted script; its completion code is of no interest.
void evalFormatted(Tcl_Interp *interp, const char *format, ...)
{
    char script[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(script, sizeof script, format, args);
    va_end(args);
    Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL);
}

// followGraphicsWindow --
//   Moves "." to the graphics window's position when that changed since
//   the last move. The host's GUI setting is off while it is asked, as
//   for every query of the host's values.
void followGraphicsWindow(Tcl_Interp *interp)
{
    PickingState &pick = picking();
    double x, y;
    {
        GraphicsGuard guard;
        x = windowPosition("active,,win,grph,xpos", pick.lastWindowX);
        y = windowPosition("active,,win,grph,ypos", pick.lastWindowY);
    }
    // Written as "not equal" so that a NaN counts as a change.
    if (!(x != pick.lastWindowX || y != pick.lastWindowY)) return;
    pick.lastWindowX = x;
    pick.lastWindowY = y;
    evalFormatted(interp, "wm geometry . +%g+%g; update", x, y);
}

void generatePointerEvent(Tcl_Interp *interp, const PickEvent &event)
{
    double x = event.ScreenX;
    double y = event.ScreenY;
    switch (event.EventType) {
    case 0:
        evalFormatted(interp, "event generate . <Motion> -x %g -y %g", x, y);
        break;
    case 1:
        evalFormatted(interp, "event generate . <ButtonPress-%d> -x %g -y %g", event.MouseButton, x, y);
        break;
    case 2:
        evalFormatted(interp, "event generate . <ButtonRelease-%d> -x %g -y %g", event.MouseButton, x, y);
        break;
    case 3:
    case 4:
        forwardWindowMessage(interp, Tk_MainWindow(interp), event.message, event.wParam, event.lParam);
        break;
    default:
        break;
    }
}

// pickEventProc --
//   The host's report of one pointer event while picking runs. Updates
//   the report copy, keeps "." over the graphics window, generates the
//   matching Tk event and then updates the linked elements, so traces see
//   the new report. It runs nested inside whatever Tcl is doing, so the
//   interpreter's result and error state are kept.
void pickEventProc(PickEvent *event)
{
    LibraryState &lib = state();
    Tcl_Interp *interp = lib.velInterp;
    if (interp == nullptr || !lib.tkInitialized || event == nullptr) return;
    PickingState &pick = picking();
    std::memcpy(&pick.event, event, sizeof(PickEvent));
    Tcl_Preserve(interp);
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    followGraphicsWindow(interp);
    // The move ran "update": scripts may have written the linked elements
    // since, but the Tk event is the host's.
    PickEvent report = *event;
    generatePointerEvent(interp, report);
    for (const EventElement &element : kEventElements)
        Tcl_UpdateLinkedVar(interp, elementName(element.name).c_str());
    Tcl_RestoreInterpState(interp, saved);
    Tcl_Release(interp);
}

// keyEventProc --
//   Keyboard input that reached the host's graphics window, for the
//   window named by vel_graph_keycb.
void keyEventProc(KeyEvent *event)
{
    LibraryState &lib = state();
    Tcl_Interp *interp = lib.velInterp;
    if (interp == nullptr || !lib.tkInitialized || event == nullptr) return;
    KeyEvent copy;
    std::memcpy(&copy, event, sizeof(KeyEvent));
    Tcl_Preserve(interp);
    forwardWindowMessage(interp, windowOfHandle(interp, picking().keyWindow), copy.message,
                         copy.wParam, copy.lParam);
    Tcl_Release(interp);
}

// PickEntityCmd --
//   vel_pick_entity i1 ... i7 arrayName
int PickEntityCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc != 9) return argumentCount(interp, "vel_pick_entity");
    int i[7];
    if (readInts(interp, argv + 1, i, 7) != TCL_OK) return TCL_ERROR;
    if (startPicking(interp, "vel_pick_entity", argv[8]) != TCL_OK) return TCL_ERROR;
    cVelPick_Entity(i[0], i[1], i[2], i[3], i[4], i[5], i[6], pickEventProc);
    return TCL_OK;
}

// PickXyzCmd --
//   vel_pick_xyz i1 ... i4 arrayName
int PickXyzCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc != 6) return argumentCount(interp, "vel_pick_xyz");
    int i[4];
    if (readInts(interp, argv + 1, i, 4) != TCL_OK) return TCL_ERROR;
    if (startPicking(interp, "vel_pick_xyz", argv[5]) != TCL_OK) return TCL_ERROR;
    cVelPick_XYZ(i[0], i[1], i[2], i[3], pickEventProc);
    return TCL_OK;
}

// linkDoneVariable --
//   Links the named variable to pickDone in place of the last one.
//   Returns TCL_OK, or TCL_ERROR with a message naming the variable when
//   Tcl cannot link it (an array, say): a script waiting on it would
//   never wake.
int linkDoneVariable(Tcl_Interp *interp, const char *command, const char *name)
{
    if (std::strlen(name) > kMaxName) return nameTooLong(interp, command, "variable name");
    LibraryState &lib = state();
    unlinkDoneVariable(interp);
    if (Tcl_LinkVar(interp, name, reinterpret_cast<char *>(&lib.pickDone), TCL_LINK_INT) != TCL_OK)
        return setVerdict(interp, TCL_ERROR, "TK", "ERROR",
                          std::string(command) + ": cannot link the done variable \"" + name +
                              "\": " + Tcl_GetStringResult(interp));
    lib.pickDoneVarName = name;
    lib.pickDoneLinked = true;
    return TCL_OK;
}

// finishPicking --
//   The common part of the done commands: links the done variable when
//   one is named, and unlinks the array's elements and drops its lists.
//   Returns TCL_OK, or TCL_ERROR when the done variable cannot be linked;
//   picking then goes on.
int finishPicking(Tcl_Interp *interp, const char *command, int argc, const char *argv[],
                  std::initializer_list<ListElement> lists)
{
    if (argc == 2 && linkDoneVariable(interp, command, argv[1]) != TCL_OK) return TCL_ERROR;
    unlinkEventElements(interp);
    for (const ListElement &list : lists) dropList(interp, list);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// PickEntityDoneCmd --
//   vel_pick_entitydone ?doneVar?
int PickEntityDoneCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (finishPicking(interp, "vel_pick_entitydone", argc, argv, {kEntityList, kDuplicateList}) != TCL_OK)
        return TCL_ERROR;
    cVelPick_EntityDone();
    return TCL_OK;
}

// PickXyzDoneCmd --
//   vel_pick_xyzdone ?doneVar?
int PickXyzDoneCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (finishPicking(interp, "vel_pick_xyzdone", argc, argv, {kXyzList}) != TCL_OK) return TCL_ERROR;
    cVelPick_XYZDone();
    return TCL_OK;
}

// keepList --
//   Makes the command's result the new text of a list element: a copy
//   owned by Tcl's allocator, linked as a string in place of the old one.
//   Before any pick has named an array there is no element to link.
void keepList(Tcl_Interp *interp, const ListElement &list)
{
    dropList(interp, list);
    if (picking().pickArrayName.empty()) return;
    int length = 0;
    const char *result = Tcl_GetStringFromObj(Tcl_GetObjResult(interp), &length);
    char *copy = Tcl_Alloc(static_cast<unsigned>(length) + 1);
    std::memcpy(copy, result, static_cast<size_t>(length) + 1);
    picking().*list.text = copy;
    Tcl_Obj *kept = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(kept);
    Tcl_LinkVar(interp, elementName(list.name).c_str(), reinterpret_cast<char *>(&(picking().*list.text)),
                TCL_LINK_STRING);
    Tcl_SetObjResult(interp, kept);   // a failed link leaves its reason there
    Tcl_DecrRefCount(kept);
}

// dumpPairs --
//   The pairs of an entity dump, "{first second} " each.
void dumpPairs(Tcl_Interp *interp, int count, const int *first, const int *second)
{
    std::string text;
    char pair[32];
    for (int k = 0; first != nullptr && second != nullptr && k < count; ++k) {
        std::snprintf(pair, sizeof pair, "{%d %d} ", first[k], second[k]);
        text += pair;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
}

// EntityDumpCmd --
//   vel_pick_entitydump and vel_pick_entitydumpdup
template <void (*dump)(int *, int **, int **), const ListElement &list>
int EntityDumpCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    int count = 0;
    int *first = nullptr;
    int *second = nullptr;
    dump(&count, &first, &second);
    dumpPairs(interp, count, first, second);
    keepList(interp, list);
    return TCL_OK;
}

// PickXyzDumpCmd --
//   vel_pick_xyzdump: the picked locations, "{x y z} " each.
int PickXyzDumpCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    int count = 0;
    double *xyz = nullptr;
    cVelPick_XYZDump(&count, &xyz);
    std::string text;
    char triple[96];
    for (int k = 0; xyz != nullptr && k < count; ++k) {
        std::snprintf(triple, sizeof triple, "{%g %g %g} ", xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
        text += triple;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
    keepList(interp, kXyzList);
    return TCL_OK;
}

void restartPicking()
{
    int zero = 0;
    cVelPick_EntityRestart(&zero);
}

// PlainCallCmd --
//   The picking commands that only pass the word on to the host.
template <void (*call)()>
int PlainCallCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    call();
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// InfoCmd --
//   vel_pick_entityinfo a b and vel_pick_xyzinfo a b
template <void (*info)(int, int)>
int InfoCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 3) return wrongArgs(interp, (std::string(argv[0]) + " a b").c_str());
    int ab[2];
    if (readInts(interp, argv + 1, ab, 2) != TCL_OK) return TCL_ERROR;
    info(ab[0], ab[1]);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// InqrCmd --
//   vel_pick_entityinqr n and vel_pick_xyzinqr n: the host's value.
template <int (*inquiry)(int)>
int InqrCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, (std::string(argv[0]) + " n").c_str());
    int n;
    if (Tcl_GetInt(interp, argv[1], &n) != TCL_OK) return TCL_ERROR;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%d", inquiry(n)));
    return TCL_OK;
}

// PickEntityRangeCmd --
//   vel_pick_entityrange first second item...: at most 80 items, since the
//   host takes them in an array of that size.
int PickEntityRangeCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 4) return argumentCount(interp, "vel_pick_entityrange");
    int itemCount = argc - 3;
    if (itemCount > kMaxRangeItems)
        return setVerdict(interp, TCL_ERROR, "TK", "ERROR", "vel_pick_entityrange with more than 80 items");
    int bounds[2];
    int items[kMaxRangeItems] = {};
    if (readInts(interp, argv + 1, bounds, 2) != TCL_OK) return TCL_ERROR;
    if (readInts(interp, argv + 3, items, itemCount) != TCL_OK) return TCL_ERROR;
    cVelPick_EntityRange(bounds[0], bounds[1] != 0 ? 1 : 0, itemCount, items);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// PickXyzAddCmd --
//   vel_pick_xyzadd x y z
int PickXyzAddCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc != 4) return argumentCount(interp, "vel_pick_xyzadd");
    double xyz[3];
    for (int k = 0; k < 3; ++k)
        if (Tcl_GetDouble(interp, argv[k + 1], &xyz[k]) != TCL_OK) return TCL_ERROR;
    cVelPick_XYZAdd(xyz);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// GraphKeyCbCmd --
//   vel_graph_keycb handle: keyboard input of the graphics window goes to
//   the window whose native handle is given in hexadecimal.
int GraphKeyCbCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_graph_keycb handle");
    unsigned long handle = 0;
    if (std::sscanf(argv[1], "%lx", &handle) != 1) handle = 0;
    picking().keyWindow = handle;
    cVelGraph_KeyEvent(keyEventProc);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

} // namespace

int registerPickingCommands(Tcl_Interp *interp)
{
    static const CommandEntry table[] = {
        {"vel_pick_entity", PickEntityCmd},
        {"vel_pick_entitydone", PickEntityDoneCmd},
        {"vel_pick_entitydump", EntityDumpCmd<cVelPick_EntityDump, kEntityList>},
        {"vel_pick_entitydumpdup", EntityDumpCmd<cVelPick_EntityDumpDup, kDuplicateList>},
        {"vel_pick_entityinfo", InfoCmd<cVelPick_EntityInfo>},
        {"vel_pick_entityinqr", InqrCmd<cVelPick_EntityInqr>},
        {"vel_pick_entitynextdup", PlainCallCmd<cVelPick_EntityNextDup>},
        {"vel_pick_entitypickall", PlainCallCmd<cVelPick_EntityPickAll>},
        {"vel_pick_entityprevdup", PlainCallCmd<cVelPick_EntityPrevDup>},
        {"vel_pick_entityrange", PickEntityRangeCmd},
        {"vel_pick_entityreset", PlainCallCmd<cVelPick_EntityReset>},
        {"vel_pick_entityrestart", PlainCallCmd<restartPicking>},
        {"vel_pick_xyz", PickXyzCmd},
        {"vel_pick_xyzdone", PickXyzDoneCmd},
        {"vel_pick_xyzdump", PickXyzDumpCmd},
        {"vel_pick_xyzinfo", InfoCmd<cVelPick_XYZInfo>},
        {"vel_pick_xyzinqr", InqrCmd<cVelPick_XYZInqr>},
        {"vel_pick_xyzadd", PickXyzAddCmd},
        {"vel_pick_xyzreset", PlainCallCmd<cVelPick_XYZReset>},
        {"vel_graph_keycb", GraphKeyCbCmd},
    };
    createCommands(interp, table);
    return TCL_OK;
}

void releasePicking(Tcl_Interp *interp)
{
    unlinkDoneVariable(interp);
    unlinkEventElements(interp);
    for (const ListElement &list : kListElements) dropList(interp, list);
    PickingState &pick = picking();
    pick.pickArrayName.clear();
    pick.lastWindowX = 0;
    pick.lastWindowY = 0;
}

} // namespace veltcl
