// picking_state.cpp --
//
//	Picking and the graphics window of the simulated host: the plug-ins'
//	picking and graphics calls (each printed as a "GUI:" line, so a user
//	sees what happened), and the commands through which a user or a test
//	plays the user at the graphics window:
//
//	    *pick,motion,X,Y              the pointer moves to X,Y (pixels)
//	    *pick,press,BUTTON,X,Y        a button goes down at X,Y
//	    *pick,release,BUTTON,X,Y      a button comes up at X,Y
//	    *pick,entity,NUMBER,TYPE      picks an entity: it joins the picked
//	                                  entities, and button 1 goes down at
//	                                  the pointer with the entity reported
//	    *pick,dup,NUMBER,TYPE         adds an entity to the duplicates
//	    *pick,xyz,X,Y,Z               picks a location: it joins the picked
//	                                  locations, and button 1 goes down at
//	                                  the pointer with X,Y,Z as GlobalX..Z
//	    *pick,message,MSG,WPARAM      hands a window-system message (the
//	                                  numbering of Windows: 256 key down,
//	                                  257 key up, 258 character) to the
//	                                  picking callback (event type 3)
//	    *pick,window,X,Y              the graphics window's position, as
//	                                  "ACTIVE,,WIN,GRPH,XPOS" and "YPOS"
//	                                  answer it; *pick,window alone makes
//	                                  those queries fail
//	    *pick,done                    the user has finished: the host
//	                                  services the embedded interpreter's
//	                                  events once while UIINQR key 14
//	                                  reads 1
//	    *key,TEXT                     types TEXT (the rest of the line,
//	                                  commas included, up to a comment: a
//	                                  '!' starts one) into the graphics
//	                                  window: per character a key down
//	                                  (letters and digits), the character
//	                                  and a key up, to the key callback
//	    *keycode,CODE                 a key down and up of a virtual-key
//	                                  code (8 BackSpace, 13 Return, ...)
//
//	The pointer reports go to the picking callback only while a pick runs
//	(from cVelPick_Entity or cVelPick_XYZ to its done call). The inquiries
//	cVelPick_EntityInqr and cVelPick_XYZInqr answer the number of picked
//	entities or locations whatever the key; cVelGraph_FindWn answers 1.

#include "picking_state.h"

#include <algorithm>

#include "sim_host.h"
#include "text_util.h"

namespace velsim {

namespace {

constexpr int kKeyDown = 0x100;
constexpr int kKeyUp = 0x101;
constexpr int kChar = 0x102;

void gui(SimHost &host, const std::string &text) { host.output("GUI: " + text + "\n"); }

std::string joined(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values) text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// sendReport --
//   Hands one pointer report to the running pick; false after a warning
//   when no pick runs.
bool sendReport(SimHost &host, PickEvent &event)
{
    PickingState &pick = host.picking;
    if (pick.mode == PickingState::Mode::none || pick.pickProc == nullptr) {
        host.report(2, "*PICK: no pick is running.");
        return false;
    }
    pick.pointerX = event.ScreenX;
    pick.pointerY = event.ScreenY;
    pick.pickProc(&event);
    return true;
}

PickEvent pointerEvent(int type, int button, int x, int y)
{
    PickEvent event{};
    event.EventType = type;
    event.MouseButton = button;
    event.ButtonMask = button >= 1 && button <= 3 ? 1 << (button - 1) : 0;
    event.ScreenX = x;
    event.ScreenY = y;
    return event;
}

// integers --
//   Reads the fields from first on as integers; false after the host's
//   report.
bool integers(SimHost &host, const Command &command, size_t first, std::initializer_list<int *> values)
{
    if (command.fields.size() < first + values.size()) {
        host.report(3, "*PICK " + upperCase(command.field(1)) + " needs " + std::to_string(values.size()) +
                           " numbers.");
        return false;
    }
    size_t n = first;
    for (int *value : values)
        if (!host.integerField(command, n++, 0, *value)) return false;
    return true;
}

int pointer(SimHost &host, const Command &command, int type)
{
    int button = 0, x = 0, y = 0;
    bool read = type == 0 ? integers(host, command, 2, {&x, &y}) : integers(host, command, 2, {&button, &x, &y});
    if (!read) return 3;
    PickEvent event = pointerEvent(type, button, x, y);
    sendReport(host, event);
    return 0;
}

int pickEntity(SimHost &host, const Command &command, bool duplicate)
{
    int number = 0, type = 0;
    if (!integers(host, command, 2, {&number, &type})) return 3;
    PickingState &pick = host.picking;
    if (duplicate) {
        pick.duplicates.push_back(number);
        pick.duplicateTypes.push_back(type);
        return 0;
    }
    pick.entities.push_back(number);
    pick.entityTypes.push_back(type);
    PickEvent event = pointerEvent(1, 1, pick.pointerX, pick.pointerY);
    event.EntityNumber = number;
    event.EntityType = type;
    sendReport(host, event);
    return 0;
}

int pickLocation(SimHost &host, const Command &command)
{
    double xyz[3];
    if (command.fields.size() < 5) return host.report(3, "*PICK XYZ needs 3 numbers.");
    for (size_t n = 0; n < 3; ++n)
        if (!host.numberField(command, n + 2, 0, xyz[n])) return 3;
    PickingState &pick = host.picking;
    pick.locations.insert(pick.locations.end(), xyz, xyz + 3);
    PickEvent event = pointerEvent(1, 1, pick.pointerX, pick.pointerY);
    event.GlobalX = xyz[0];
    event.GlobalY = xyz[1];
    event.GlobalZ = xyz[2];
    sendReport(host, event);
    return 0;
}

int message(SimHost &host, const Command &command)
{
    int number = 0, wParam = 0;
    if (!integers(host, command, 2, {&number, &wParam})) return 3;
    PickEvent event = pointerEvent(3, 0, host.picking.pointerX, host.picking.pointerY);
    event.message = number;
    event.wParam = static_cast<uint64_t>(wParam);
    sendReport(host, event);
    return 0;
}

int window(SimHost &host, const Command &command)
{
    PickingState &pick = host.picking;
    if (command.fields.size() < 3) {
        pick.positionKnown = false;
        return 0;
    }
    double x = 0, y = 0;
    if (!host.numberField(command, 2, 0, x) || !host.numberField(command, 3, 0, y)) return 3;
    pick.positionKnown = true;
    pick.windowX = x;
    pick.windowY = y;
    return 0;
}

int done(SimHost &host, const Command &)
{
    host.uiKeys[14] = 1;
    host.serviceEvents();
    host.uiKeys[14] = 0;
    return 0;
}

// pickCommand --
//   *pick,WHAT,...
int pickCommand(SimHost &host, const Command &command)
{
    std::string what = upperCase(command.field(1));
    if (what == "MOTION") return pointer(host, command, 0);
    if (what == "PRESS") return pointer(host, command, 1);
    if (what == "RELEASE") return pointer(host, command, 2);
    if (what == "ENTITY") return pickEntity(host, command, false);
    if (what == "DUP") return pickEntity(host, command, true);
    if (what == "XYZ") return pickLocation(host, command);
    if (what == "MESSAGE") return message(host, command);
    if (what == "WINDOW") return window(host, command);
    if (what == "DONE") return done(host, command);
    return host.report(3, "*PICK needs MOTION, PRESS, RELEASE, ENTITY, DUP, XYZ, MESSAGE, WINDOW or DONE.");
}

bool sendKey(SimHost &host, int messageNumber, uint64_t wParam)
{
    if (host.picking.keyProc == nullptr) {
        host.report(2, "*KEY: no key callback is registered.");
        return false;
    }
    KeyEvent event{};
    event.message = messageNumber;
    event.wParam = wParam;
    host.picking.keyProc(&event);
    return true;
}

// keyOf --
//   The virtual-key code of the key that types c, or 0 when it is not a
//   letter or digit (those keys are the ones a keyboard names alike).
uint64_t keyOf(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
}

// keyCommand --
//   *key,TEXT: the text after the first comma, blanks included.
int keyCommand(SimHost &host, const Command &command)
{
    size_t comma = command.line.find(',');
    std::string text = comma == std::string::npos ? std::string() : command.line.substr(comma + 1);
    for (unsigned char c : text) {
        uint64_t key = keyOf(c);
        if (key != 0 && !sendKey(host, kKeyDown, key)) return 2;
        if (!sendKey(host, kChar, c)) return 2;
        if (key != 0) sendKey(host, kKeyUp, key);
    }
    return 0;
}

int keyCodeCommand(SimHost &host, const Command &command)
{
    int code = 0;
    if (command.field(1).empty()) return host.report(3, "*KEYCODE needs a virtual-key code.");
    if (!host.integerField(command, 1, 0, code)) return 3;
    if (sendKey(host, kKeyDown, static_cast<uint64_t>(code))) sendKey(host, kKeyUp, static_cast<uint64_t>(code));
    return 0;
}

const CommandEntry kCommands[] = {
    {"*PICK", pickCommand},
    {"*KEY", keyCommand},
    {"*KEYCODE", keyCodeCommand},
};

} // namespace

std::span<const CommandEntry> pickingCommands() { return kCommands; }

bool PickingState::windowItem(const std::vector<std::string> &fields, Value &value) const
{
    if (fields.size() != 5 || upperCase(fields[2]) != "WIN" || upperCase(fields[3]) != "GRPH") return false;
    std::string axis = upperCase(fields[4]);
    if ((axis != "XPOS" && axis != "YPOS") || !positionKnown) return false;
    value = Value();
    value.number = axis == "XPOS" ? windowX : windowY;
    return true;
}

// ---- The plug-ins' graphics calls

int SimHost::graphFindWn(int a, int b)
{
    gui(*this, "find window (" + joined({a, b}) + ")");
    return 1;
}

void SimHost::graphKeyEvent(VelKeyProc proc)
{
    picking.keyProc = proc;
    gui(*this, proc ? "key callback registered" : "key callback withdrawn");
}

void SimHost::graphicsActiveWin(int n) { gui(*this, "active window " + std::to_string(n)); }
void SimHost::graphicsDynamic(int on) { gui(*this, std::string("dynamic mode ") + (on ? "on" : "off")); }
void SimHost::graphicsModelLight(const char *object)
{
    gui(*this, std::string("dynamic object ") + (object ? object : "(none)"));
}
void SimHost::graphicsRate(int n) { gui(*this, "redraw rate " + std::to_string(n)); }
void SimHost::graphicsZoom(const char *word) { gui(*this, std::string("zoom ") + (word ? word : "(none)")); }

// ---- Picking of entities

void SimHost::pickEntity(int i1, int i2, int i3, int i4, int i5, int i6, int i7, VelPickProc proc)
{
    picking.mode = PickingState::Mode::entities;
    picking.pickProc = proc;
    picking.entities.clear();
    picking.entityTypes.clear();
    picking.duplicates.clear();
    picking.duplicateTypes.clear();
    gui(*this, "entity picking started (" + joined({i1, i2, i3, i4, i5, i6, i7}) + ")");
}

void SimHost::pickEntityDone()
{
    picking.mode = PickingState::Mode::none;
    gui(*this, "entity picking done, " + std::to_string(picking.entities.size()) + " picked");
}

namespace {
void handOut(const std::vector<int> &first, const std::vector<int> &second, std::vector<int> &firstCopy,
             std::vector<int> &secondCopy, int *count, int **firstOut, int **secondOut)
{
    firstCopy = first;
    secondCopy = second;
    *count = static_cast<int>(std::min(first.size(), second.size()));
    *firstOut = firstCopy.data();
    *secondOut = secondCopy.data();
}
} // namespace

void SimHost::pickEntityDump(int *count, int **first, int **second)
{
    handOut(picking.entities, picking.entityTypes, picking.dumpFirst, picking.dumpSecond, count, first, second);
}

void SimHost::pickEntityDumpDup(int *count, int **first, int **second)
{
    handOut(picking.duplicates, picking.duplicateTypes, picking.dumpFirst, picking.dumpSecond, count, first,
            second);
}

void SimHost::pickEntityInfo(int a, int b) { gui(*this, "entity picking info (" + joined({a, b}) + ")"); }
int SimHost::pickEntityInqr(int) { return static_cast<int>(picking.entities.size()); }
void SimHost::pickEntityNextDup() { gui(*this, "next duplicate"); }
void SimHost::pickEntityPickAll() { gui(*this, "pick all"); }
void SimHost::pickEntityPrevDup() { gui(*this, "previous duplicate"); }

void SimHost::pickEntityRange(int first, int second, int count, int *items)
{
    std::string text = "entity range " + joined({first, second}) + ":";
    for (int k = 0; items != nullptr && k < count; ++k) text += " " + std::to_string(items[k]);
    gui(*this, text);
}

void SimHost::pickEntityReset()
{
    picking.entities.clear();
    picking.entityTypes.clear();
    gui(*this, "entity picks reset");
}

void SimHost::pickEntityRestart(int *) { gui(*this, "entity picking restarted"); }

// ---- Picking of locations

void SimHost::pickXyz(int i1, int i2, int i3, int i4, VelPickProc proc)
{
    picking.mode = PickingState::Mode::locations;
    picking.pickProc = proc;
    picking.locations.clear();
    gui(*this, "location picking started (" + joined({i1, i2, i3, i4}) + ")");
}

void SimHost::pickXyzDone()
{
    picking.mode = PickingState::Mode::none;
    gui(*this, "location picking done, " + std::to_string(picking.locations.size() / 3) + " picked");
}

void SimHost::pickXyzDump(int *count, double **coordinates)
{
    picking.dumpXyz = picking.locations;
    *count = static_cast<int>(picking.dumpXyz.size() / 3);
    *coordinates = picking.dumpXyz.data();
}

void SimHost::pickXyzInfo(int a, int b) { gui(*this, "location picking info (" + joined({a, b}) + ")"); }
int SimHost::pickXyzInqr(int) { return static_cast<int>(picking.locations.size() / 3); }

void SimHost::pickXyzAdd(double *xyz)
{
    if (xyz == nullptr) return;
    picking.locations.insert(picking.locations.end(), xyz, xyz + 3);
    gui(*this, "location added (" + formatNumber(xyz[0]) + ", " + formatNumber(xyz[1]) + ", " +
                   formatNumber(xyz[2]) + ")");
}

void SimHost::pickXyzReset()
{
    picking.locations.clear();
    gui(*this, "location picks reset");
}

} // namespace velsim
