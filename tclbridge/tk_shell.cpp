// tk_shell.cpp --
//
//	The wish-like interactive shell that ~tk runs when the host's graphics
//	settings ask for it: a Tk application with an optional start-up
//	script, commands read from standard input, and Tk's event loop until
//	the last main window closes. Unlike Tk's own main program it never
//	ends the host process on its normal paths: it shuts the interpreter
//	down and returns to the host.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <tk.h>

#include "entry_points.h"
#include "failure_report.h"
#include "host_api.h"
#include "interp_life.h"
#include "library_state.h"

namespace veltcl {

namespace {

// What the shell keeps per thread while it runs, as Tk's main does.
struct ShellData {
    Tcl_Interp *interp;
    int tty;               // standard input counts as a terminal
    int gotPartial;        // the collected command is still incomplete
    Tcl_DString command;   // the command being collected
    Tcl_DString line;      // the current input line
    int stdinBufferSize;   // standard input's buffer size before the shell
};

Tcl_ThreadDataKey dataKey;

// displayWarning --
//   Shows a warning as Tk does on X11: a line on standard error.
void displayWarning(const char *message, const char *title)
{
    Tcl_Channel errChannel = Tcl_GetStdChannel(TCL_STDERR);
    if (errChannel == nullptr) return;
    Tcl_WriteChars(errChannel, title, -1);
    Tcl_WriteChars(errChannel, ": ", 2);
    Tcl_WriteChars(errChannel, message, -1);
    Tcl_WriteChars(errChannel, "\n", 1);
    Tcl_Flush(errChannel);
}

// requireBuiltTcl --
//   Panics unless the interpreter's Tcl is the minor version the library
//   was built against: the shell follows that version's main program, and
//   any other Tcl is fatal, as in Tk's main.
void requireBuiltTcl(Tcl_Interp *interp)
{
    const char *actual = Tcl_PkgRequire(interp, "Tcl", TCL_VERSION, 0);
    size_t length = std::strlen(TCL_VERSION);
    if (actual == nullptr || std::strncmp(actual, TCL_VERSION, length) != 0 ||
        (actual[length] != '\0' && actual[length] != '.'))
        Tcl_Panic("the shell needs Tcl %s: %s", TCL_VERSION, Tcl_GetStringResult(interp));
}

// stdinIsTerminal --
//   Standard input counts as a terminal when it cannot be examined or is
//   one; other character devices (/dev/null, NUL) are not, or the shell
//   would prompt and end the whole host at their end of input.
#ifdef _WIN32
bool stdinIsTerminal()
{
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return true;
    if (GetFileType(handle) == FILE_TYPE_UNKNOWN) return true;
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}
#else
bool stdinIsTerminal()
{
    struct stat info;
    return ::fstat(0, &info) != 0 || ::isatty(0) != 0;
}
#endif

// shareStdin, returnUnreadStdin --
//   Standard input is the host's too: what the shell does not read must
//   stay there for the host's next lines. Tcl reads a channel ahead, so
//   while the shell runs an input that cannot seek (a pipe, a terminal)
//   is read a byte at a time; a seekable one is read ahead as usual and
//   put back to the channel's position when the shell ends.
void shareStdin(ShellData *data)
{
    Tcl_Channel chan = Tcl_GetStdChannel(TCL_STDIN);
    data->stdinBufferSize = 0;
    if (chan == nullptr || Tcl_Tell(chan) >= 0) return;
    data->stdinBufferSize = Tcl_GetChannelBufferSize(chan);
    Tcl_SetChannelBufferSize(chan, 1);
}

void returnUnreadStdin(ShellData *data)
{
    Tcl_Channel chan = Tcl_GetStdChannel(TCL_STDIN);
    if (chan == nullptr) return;
    if (data->stdinBufferSize > 0) {
        Tcl_SetChannelBufferSize(chan, data->stdinBufferSize);
    } else if (Tcl_Tell(chan) >= 0) {
        Tcl_Seek(chan, 0, SEEK_CUR);
    }
}

// toUtf --
//   The text, in the system encoding, converted to Tcl's UTF-8.
std::string toUtf(const std::string &text)
{
    Tcl_DString converted;
    Tcl_ExternalToUtfDString(nullptr, text.c_str(), -1, &converted);
    std::string result(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
    Tcl_DStringFree(&converted);
    return result;
}

// prompt --
//   Writes the prompt for a new or a partial command: the result of
//   tcl_prompt1 or tcl_prompt2 when set, else "% " for a new command.
void prompt(Tcl_Interp *interp, int partial)
{
    Tcl_Obj *promptCmd =
        Tcl_GetVar2Ex(interp, partial ? "tcl_prompt2" : "tcl_prompt1", nullptr, TCL_GLOBAL_ONLY);
    bool useDefault = promptCmd == nullptr;
    if (!useDefault && Tcl_EvalObjEx(interp, promptCmd, TCL_EVAL_GLOBAL) != TCL_OK) {
        Tcl_AddErrorInfo(interp, "\n    (script that generates prompt)");
        Tcl_Channel errChannel = Tcl_GetStdChannel(TCL_STDERR);
        if (errChannel != nullptr) {
            Tcl_WriteObj(errChannel, Tcl_GetObjResult(interp));
            Tcl_WriteChars(errChannel, "\n", 1);
        }
        useDefault = true;
    }
    Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
    if (outChannel == nullptr) return;
    if (useDefault && !partial) Tcl_WriteChars(outChannel, "% ", 2);
    Tcl_Flush(outChannel);
}

// stdinProc --
//   Reads a line of standard input; once the collected text is a whole
//   command, evaluates it at global level. At the end of input a terminal
//   ends the process; any other input just stops being read, and an
//   incomplete command left there is dropped (it can never complete).
void stdinProc(ClientData clientData, int)
{
    ShellData *data = static_cast<ShellData *>(clientData);
    Tcl_Interp *interp = data->interp;
    Tcl_Channel chan = Tcl_GetStdChannel(TCL_STDIN);
    int count = chan == nullptr ? -1 : Tcl_Gets(chan, &data->line);
    if (count < 0 && (!data->gotPartial || !data->tty)) {
        if (data->tty) Tcl_Exit(0);
        if (chan != nullptr) Tcl_DeleteChannelHandler(chan, stdinProc, data);
        Tcl_DStringFree(&data->command);
        data->gotPartial = 0;
        return;
    }
    Tcl_DStringAppend(&data->command, Tcl_DStringValue(&data->line), -1);
    const char *cmd = Tcl_DStringAppend(&data->command, "\n", -1);
    Tcl_DStringFree(&data->line);
    if (!Tcl_CommandComplete(cmd)) {
        data->gotPartial = 1;
    } else {
        data->gotPartial = 0;
        // A command that enters the event loop must not read more input.
        Tcl_CreateChannelHandler(chan, 0, stdinProc, data);
        int code = Tcl_RecordAndEval(interp, cmd, TCL_EVAL_GLOBAL);
        chan = Tcl_GetStdChannel(TCL_STDIN);
        if (chan != nullptr) Tcl_CreateChannelHandler(chan, TCL_READABLE, stdinProc, data);
        Tcl_DStringFree(&data->command);
        Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
        if (Tcl_GetStringResult(interp)[0] != '\0' && (code != TCL_OK || data->tty) &&
            outChannel != nullptr) {
            Tcl_WriteObj(outChannel, Tcl_GetObjResult(interp));
            Tcl_WriteChars(outChannel, "\n", 1);
        }
    }
    if (data->tty) prompt(interp, data->gotPartial);
    Tcl_ResetResult(interp);
}

// takeStartupScript --
//   Takes the start-up script's name out of the entries: "-f" to "-file"
//   before a name is dropped; a first entry that is no option then names
//   the start-up script, unless one is set already.
void takeStartupScript(std::vector<std::string> &entries)
{
    if (entries.size() > 1 && entries[1].size() >= 2 &&
        std::strncmp("-file", entries[1].c_str(), entries[1].size()) == 0)
        entries.erase(entries.begin() + 1);
    if (Tcl_GetStartupScript(nullptr) == nullptr && entries.size() > 1 && entries[1][0] != '-') {
        Tcl_SetStartupScript(Tcl_NewStringObj(entries[1].c_str(), -1), nullptr);
        entries.erase(entries.begin() + 1);
    }
}

// setShellArguments --
//   Sets argv, argc and argv0 of the application; argv0 and the start-up
//   script name in Tcl's encoding.
void setShellArguments(Tcl_Interp *interp, const std::vector<std::string> &entries)
{
    std::vector<const char *> words;
    for (size_t i = 1; i < entries.size(); ++i) words.push_back(entries[i].c_str());
    char *merged = Tcl_Merge(static_cast<int>(words.size()), words.data());
    Tcl_SetVar(interp, "argv", toUtf(merged).c_str(), TCL_GLOBAL_ONLY);
    Tcl_Free(merged);
    Tcl_SetVar(interp, "argc", std::to_string(words.size()).c_str(), TCL_GLOBAL_ONLY);
    Tcl_Obj *script = Tcl_GetStartupScript(nullptr);
    if (script == nullptr) {
        Tcl_SetVar(interp, "argv0", toUtf(entries[0]).c_str(), TCL_GLOBAL_ONLY);
        return;
    }
    std::string name = toUtf(Tcl_GetString(script));
    Tcl_SetStartupScript(Tcl_NewStringObj(name.c_str(), -1), nullptr);
    Tcl_SetVar(interp, "argv0", name.c_str(), TCL_GLOBAL_ONLY);
}

// runStartupScript --
//   Evaluates the start-up script. False when it failed, after showing
//   the stack trace unless the script ended in exit.
bool runStartupScript(Tcl_Interp *interp, Tcl_Obj *script)
{
    Tcl_ResetResult(interp);
    if (Tcl_FSEvalFileEx(interp, script, nullptr) == TCL_OK) return true;
    if (state().exitRequested) return false;
    completeErrorInfo(interp);
    const char *trace = Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    displayWarning(trace != nullptr ? trace : "", "Error in startup script");
    return false;
}

// endShell --
//   Leaves nothing behind for the next shell: no input handler, no
//   unread input kept from the host, no start-up script name, no
//   interpreter.
void endShell(ShellData *data)
{
    Tcl_Channel inChannel = Tcl_GetStdChannel(TCL_STDIN);
    if (inChannel != nullptr) Tcl_DeleteChannelHandler(inChannel, stdinProc, data);
    returnUnreadStdin(data);
    Tcl_DStringFree(&data->command);
    Tcl_DStringFree(&data->line);
    Tcl_SetStartupScript(nullptr, nullptr);
    shutdownInterp();
}

} // namespace

} // namespace veltcl

using namespace veltcl;

int cVelTclTk_Tk_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc, Tcl_Interp *interp)
{
    if (platform::hostApiMissing("The Tk shell")) return 1;
    requireBuiltTcl(interp);
    ShellData *data = static_cast<ShellData *>(Tcl_GetThreadData(&dataKey, sizeof(ShellData)));
    data->interp = interp;
    data->gotPartial = 0;
    Tcl_DStringInit(&data->command);
    Tcl_DStringInit(&data->line);
    InterpHold hold(interp);
    state().shellRunning = true;
    std::vector<std::string> entries(argv, argv + argc);
    Tcl_FindExecutable(entries[0].c_str());
#ifdef _WIN32
    // Elsewhere Tk's console would take standard input and output away
    // from the host; the shell reads standard input directly there.
    Tk_InitConsoleChannels(interp);
#endif

    takeStartupScript(entries);
    setShellArguments(interp, entries);
    Tcl_Obj *script = Tcl_GetStartupScript(nullptr);
    data->tty = stdinIsTerminal();
    shareStdin(data);
    Tcl_SetVar(interp, "tcl_interactive", script == nullptr && data->tty ? "1" : "0",
               TCL_GLOBAL_ONLY);

    if (appInitProc(interp) != TCL_OK)
        displayWarning(Tcl_GetStringResult(interp), "Application initialization failed");

    if (script != nullptr) {
        if (!runStartupScript(interp, script)) {
            // Nothing would close the main window of a failed script.
            evalGlobal(interp, "destroy .");
            endShell(data);
            return 0;
        }
        data->tty = 0;
    } else {
        Tcl_SourceRCFile(interp);
        Tcl_Channel inChannel = Tcl_GetStdChannel(TCL_STDIN);
        if (inChannel != nullptr)
            Tcl_CreateChannelHandler(inChannel, TCL_READABLE, stdinProc, data);
        if (data->tty) prompt(interp, 0);
    }

    Tcl_Channel outChannel = Tcl_GetStdChannel(TCL_STDOUT);
    if (outChannel != nullptr) Tcl_Flush(outChannel);
    Tcl_DStringFree(&data->command);
    Tcl_DStringFree(&data->line);
    Tcl_ResetResult(interp);

    while (Tk_GetNumMainWindows() > 0) {
        Tcl_DoOneEvent(0);
        int shape = state().savedCursor;
        GRCURS(&shape);
    }
    endShell(data);
    return 0;
}
