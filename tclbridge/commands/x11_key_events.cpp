// x11_key_events.cpp --
//
//	Keyboard messages from the host's graphics window, delivered to a Tk
//	window on X11 through Tk's own "event generate", which fills in the
//	key code and modifier state the display's keymap needs for a keysym.
//
//	A typed key reaches the host as a key-down message and, when it types
//	a character, a character message after it. Keys that type nothing
//	(editing, motion and function keys, and Return, Tab, BackSpace and
//	Escape, whose control characters are dropped) are delivered from the
//	key messages; characters only from the character message, so nothing
//	arrives twice.

#include "x11_key_events.h"

#include "key_focus.h"

#include <cstdio>
#include <string>

#include <X11/Xlib.h>

namespace veltcl {

namespace {

struct VirtualKey {
    int code;              // the host's virtual-key code
    const char *keysym;
};

// The keys that type no character.
const VirtualKey kVirtualKeys[] = {
    {0x08, "BackSpace"}, {0x09, "Tab"},   {0x0D, "Return"},  {0x1B, "Escape"},
    {0x21, "Prior"},     {0x22, "Next"},  {0x23, "End"},     {0x24, "Home"},
    {0x25, "Left"},      {0x26, "Up"},    {0x27, "Right"},   {0x28, "Down"},
    {0x2D, "Insert"},    {0x2E, "Delete"}, {0x70, "F1"},     {0x71, "F2"},
    {0x72, "F3"},        {0x73, "F4"},    {0x74, "F5"},      {0x75, "F6"},
    {0x76, "F7"},        {0x77, "F8"},    {0x78, "F9"},      {0x79, "F10"},
    {0x7A, "F11"},       {0x7B, "F12"},
};

const char *virtualKeysym(uint64_t code)
{
    for (const VirtualKey &key : kVirtualKeys)
        if (static_cast<uint64_t>(key.code) == code) return key.keysym;
    return nullptr;
}

// characterKeysym --
//   The keysym of a letter or digit key for its release (its press came as
//   a character), or null.
std::string characterKeysym(uint64_t code)
{
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code - 'A' + 'a'));
    return std::string();
}

// keysymName --
//   The name "event generate" knows a keysym by. Xlib allocates the names of
//   Unicode keysyms afresh on every call and never frees them, so those are
//   written here in its form.
std::string keysymName(KeySym keysym)
{
    if (keysym < 0x100) {
        const char *name = XKeysymToString(keysym);
        if (name != nullptr) return name;
    }
    char name[16];
    std::snprintf(name, sizeof name, "U%04lX", keysym & 0xffffff);
    return name;
}

void generateKey(Tcl_Interp *interp, const std::string &target, const char *type,
                 const std::string &keysym)
{
    claimFocus(interp, target);
    evalWords(interp, {"event", "generate", target, type, "-keysym", keysym});
}

// typeCharacter --
//   Delivers a typed character: as a key press of its keysym when the
//   keymap has a key for it, else as <<GraphicsKeyChar>>, since Tk finds
//   no text for a synthetic key event without a key code. Control
//   characters and lone UTF-16 halves are dropped.
void typeCharacter(Tcl_Interp *interp, Tk_Window target, uint64_t character)
{
    if (character < 0x20 || (character >= 0x7f && character < 0xa0) || character > 0xffff ||
        (character >= 0xd800 && character < 0xe000))
        return;
    KeySym keysym = character < 0x100 ? character : 0x01000000 | character;
    std::string path = Tk_PathName(target);
    if (XKeysymToKeycode(Tk_Display(target), keysym) != 0) {
        generateKey(interp, path, "<KeyPress>", keysymName(keysym));
        return;
    }
    char text[TCL_UTF_MAX + 1];
    int length = Tcl_UniCharToUtf(static_cast<int>(character), text);
    claimFocus(interp, path);
    evalWords(interp, {"event", "generate", path, "<<GraphicsKeyChar>>", "-data",
                       std::string(text, static_cast<size_t>(length))});
}

} // namespace

Tk_Window windowOfHandle(Tcl_Interp *interp, unsigned long handle)
{
    Tk_Window main = Tk_MainWindow(interp);
    if (main == nullptr || handle == 0) return nullptr;
    return Tk_IdToWindow(Tk_Display(main), static_cast<Window>(handle));
}

void forwardWindowMessage(Tcl_Interp *interp, Tk_Window target, int message, uint64_t wParam,
                          int64_t)
{
    if (target == nullptr) return;
    Tcl_InterpState saved = Tcl_SaveInterpState(interp, TCL_OK);
    std::string path = Tk_PathName(target);
    const char *keysym = virtualKeysym(wParam);
    if (message == kKeyDownMessage && keysym != nullptr) {
        generateKey(interp, path, "<KeyPress>", keysym);
    } else if (message == kKeyUpMessage) {
        std::string released = keysym != nullptr ? keysym : characterKeysym(wParam);
        if (!released.empty()) generateKey(interp, path, "<KeyRelease>", released);
    } else if (message == kCharMessage) {
        typeCharacter(interp, target, wParam);
    }
    Tcl_RestoreInterpState(interp, saved);
}

} // namespace veltcl
