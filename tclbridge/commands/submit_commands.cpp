// submit_commands.cpp --
//
//	The first command table of every interpreter: command submission to the
//	host, the GUI callbacks of the menu system (menu functions, output and
//	messages, cursor, greying, print and resource settings, help) and the
//	script slots. vel_sendcommand leaves the host's verdict in errorCode
//	also when it succeeds, so that menu scripts can read it.

#include "command_support.h"
#include "command_tables.h"
#include "cursor_timers.h"
#include "library_state.h"
#include "script_slots.h"

#include <uidl_convert.h>
#include <velkor_api.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace veltcl {

namespace {

constexpr size_t kMaxLine = 255;   // command lines and copied arguments

// Submits every element of the list and collects the failures; a block
// with failures ends in an error whose errorInfo is the list of messages.
const char kSendCommandBlock[] =
    "proc vel_sendcommandblock {cmdList} {\n"
    "    set failures {}\n"
    "    foreach cmd $cmdList {\n"
    "        if {[catch {vel_sendcommand $cmd} message]} {\n"
    "            lappend failures $message\n"
    "        }\n"
    "    }\n"
    "    if {[llength $failures] > 0} {\n"
    "        return -code error -errorinfo $failures {}\n"
    "    }\n"
    "}\n";

// The verdict of vel_sendcommand for each host status.
struct SendVerdict {
    int code;
    const char *kind;
    const char *result;
    const char *codeText;
};

const SendVerdict kSendVerdicts[] = {
    {TCL_OK, "SUCCESS", "0", "vel_sendcommand was successful"},
    {TCL_OK, "NOTE", "1", "vel_sendcommand generated a note in VELKOR"},
    {TCL_ERROR, "WARNING", "vel_sendcommand generated a warning in VELKOR",
     "vel_sendcommand generated a warning in VELKOR"},
    {TCL_ERROR, "ERROR", "vel_sendcommand generated an error in VELKOR",
     "vel_sendcommand generated an error in VELKOR"},
};
const SendVerdict kUnknownSendVerdict = {TCL_ERROR, "UNKNOWN",
                                         "vel_sendcommand generated an unknown action in VELKOR",
                                         "vel_sendcommand generated unknown action in VELKOR"};

int setSendVerdict(Tcl_Interp *interp, const SendVerdict &verdict)
{
    setErrorCode(interp, {"VELKOR", verdict.kind, verdict.codeText});
    Tcl_SetResult(interp, const_cast<char *>(verdict.result), TCL_STATIC);
    return verdict.code;
}

// joinLine --
//   Joins the arguments from first on, one blank between them, into line.
//   Returns false, leaving line unfinished, when the line would be longer
//   than the host takes.
bool joinLine(int argc, const char *argv[], int first, std::string &line)
{
    for (int k = first; k < argc; ++k) {
        size_t length = std::strlen(argv[k]) + (k > first ? 1 : 0);
        if (line.size() + length > kMaxLine) return false;
        if (k > first) line += ' ';
        line += argv[k];
    }
    return true;
}

int tooLong(Tcl_Interp *interp, const char *command)
{
    return setVerdict(interp, TCL_ERROR, "TCL", "ERROR",
                      std::string(command) + " maximum characters exceeded");
}

// SendCommandCmd --
//   vel_sendcommand word...: joins the words into one command line, submits
//   it and maps the host's status onto the result and error code. The cursor
//   goes back to shape 0 a quarter of a second after the last submission.
int SendCommandCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return setSendVerdict(interp, kSendVerdicts[0]);
    std::string line;
    if (!joinLine(argc, argv, 1, line)) return tooLong(interp, "vel_sendcommand");

    stopCursorTimer(CursorTimer::sendCommand);
    int status = cVelSendCommand(line.c_str());
    startCursorTimer(CursorTimer::sendCommand);

    Tcl_ResetResult(interp);
    bool known = status >= 0 && status < static_cast<int>(std::size(kSendVerdicts));
    return setSendVerdict(interp, known ? kSendVerdicts[status] : kUnknownSendVerdict);
}

// MenuCommandCmd --
//   vel_menucommand id: runs a host menu function; its result is not read.
int MenuCommandCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_menucommand id");
    int id;
    if (Tcl_GetInt(interp, argv[1], &id) != TCL_OK) return TCL_ERROR;
    stopCursorTimer(CursorTimer::menuCommand);
    cVelMenuCommand(id);
    startCursorTimer(CursorTimer::menuCommand);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int FlushEventsCmd(ClientData, Tcl_Interp *, int, const char *[]) { return TCL_OK; }

// optionalInt --
//   Reads argv[index] as an integer into value; an absent argument reads 0.
int optionalInt(Tcl_Interp *interp, int argc, const char *argv[], int index, int *value)
{
    *value = 0;
    return index < argc ? Tcl_GetInt(interp, argv[index], value) : TCL_OK;
}

// HardCopyCmd --
//   vel_hardcopy printer driver port ?a? ?b?: sets the host's print options
//   and then closes the setting with the second call the host expects.
int HardCopyCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 4) return wrongArgs(interp, "vel_hardcopy printer driver port");
    std::string printer = firstChars(argv[1], kMaxLine);
    std::string driver = firstChars(argv[2], kMaxLine);
    std::string port = firstChars(argv[3], kMaxLine);
    int a, b;
    if (optionalInt(interp, argc, argv, 4, &a) != TCL_OK) return TCL_ERROR;
    if (optionalInt(interp, argc, argv, 5, &b) != TCL_OK) return TCL_ERROR;
    cVelSetHardCopy(0, printer.c_str(), driver.c_str(), port.c_str(), a, b);
    cVelSetHardCopy(1, nullptr, nullptr, nullptr, 0, 0);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int LoadHelpCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_loadhelp file");
    he_LoadNewHelpFile(argv[1], 1, 1);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int UidlPopCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    uidl_pop();
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// SendErrorCmd --
//   vel_senderror level message: raises a host message at level 0 to 4.
//   Level -1 is a note shown through the menu system's own message window.
int SendErrorCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 3) return wrongArgs(interp, "vel_senderror level message");
    int level;
    if (Tcl_GetInt(interp, argv[1], &level) != TCL_OK) return TCL_ERROR;
    Tcl_ResetResult(interp);
    if (level < -1 || level > 4) return TCL_ERROR;
    if (level == -1) {
        Tcl_Eval(interp, "::uidl::showmsg 1");
        velerrc(1, argv[2]);
        Tcl_Eval(interp, "::uidl::showmsg 0");
        Tcl_ResetResult(interp);
    } else {
        velerrc(level, argv[2]);
    }
    return TCL_OK;
}

// SetCursorCmd --
//   vel_setcursor shape: chooses cursor shape 0 to 3 and remembers it, so
//   that it can be put back after Tk work.
int SetCursorCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 2) return wrongArgs(interp, "vel_setcursor shape");
    int shape;
    if (Tcl_GetInt(interp, argv[1], &shape) != TCL_OK) return TCL_ERROR;
    Tcl_ResetResult(interp);
    if (shape < 0 || shape > 3) return TCL_ERROR;
    state().savedCursor = shape;
    GRCURS(&state().savedCursor);
    return TCL_OK;
}

// WriteOutCmd --
//   vel_writeout text...: prints the texts as they are, one after the other.
int WriteOutCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    for (int k = 1; k < argc; ++k) cVel_printf("%s", argv[k]);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int GreyGuiCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 3) return wrongArgs(interp, "vel_greygui integer integer");
    int a, b;
    if (Tcl_GetInt(interp, argv[1], &a) != TCL_OK) return TCL_ERROR;
    if (Tcl_GetInt(interp, argv[2], &b) != TCL_OK) return TCL_ERROR;
    Change_Sense(a, b);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

int GetCursorCmd(ClientData, Tcl_Interp *interp, int, const char *[])
{
    char text[TCL_INTEGER_SPACE];
    std::snprintf(text, sizeof text, "%d", GetVelCursor());
    Tcl_SetResult(interp, text, TCL_VOLATILE);
    return TCL_OK;
}

int SetResourceCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    if (argc < 3)
        return setVerdict(interp, TCL_ERROR, "VELKOR", "ERROR",
                          "vel_setresource generated an error in VELKOR");
    std::string name = firstChars(argv[1], kMaxLine);
    std::string value = firstChars(argv[2], kMaxLine);
    cVelSetResource(name.c_str(), value.c_str());
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// Registration order matters to the menu system; vel_sendcommandblock is
// defined between the two halves.
const CommandEntry kCommandsBeforeBlock[] = {
    {"vel_cleardbcb", slotCommandFor(2)},
    {"vel_exitdlgcb", slotCommandFor(3)},
    {"vel_finishcb", slotCommandFor(5)},
    {"vel_mnrfshcb", slotCommandFor(6)},
    {"vel_cursorcb", slotCommandFor(7)},
    {"vel_abbrcb", slotCommandFor(4)},
    {"vel_flushevents", FlushEventsCmd},
    {"vel_hardcopy", HardCopyCmd},
    {"vel_loadhelp", LoadHelpCmd},
    {"vel_menucommand", MenuCommandCmd},
    {"vel_sendcommand", SendCommandCmd},
    {"vel_vozaviradav", uidl::vozaviradavCmd},   // the UIDL converter's command
    {"vel_uidlpop", UidlPopCmd},
};

const CommandEntry kCommandsAfterBlock[] = {
    {"vel_senderror", SendErrorCmd},
    {"vel_setcursor", SetCursorCmd},
    {"vel_writeout", WriteOutCmd},
    {"vel_greygui", GreyGuiCmd},
    {"vel_getcursor", GetCursorCmd},
    {"vel_setresource", SetResourceCmd},
};

} // namespace

int registerSubmitCommands(Tcl_Interp *interp)
{
    createCommands(interp, kCommandsBeforeBlock);
    if (Tcl_EvalEx(interp, kSendCommandBlock, -1, TCL_EVAL_GLOBAL) != TCL_OK) return TCL_ERROR;
    createCommands(interp, kCommandsAfterBlock);
    return TCL_OK;
}

} // namespace veltcl
