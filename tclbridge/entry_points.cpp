// entry_points.cpp --
//
//	The four tilde-command entry points: they split the command text,
//	make sure the one interpreter exists, evaluate, and report a failed
//	script to the host. They return 0, unless the program that loaded the
//	library lacks host functions: then they return 1 at once.

#include <string>
#include <vector>

#include "command_text.h"
#include "entry_points.h"
#include "failure_report.h"
#include "host_api.h"
#include "interp_life.h"
#include "library_state.h"

namespace veltcl {

namespace {

// stillCurrent --
//   True while the interpreter an entry point works on is still the
//   library's: a host callback nested in the evaluation may have shut it
//   down.
bool stillCurrent(Tcl_Interp *interp)
{
    return state().velInterp == interp;
}

// restoreCursor --
//   Gives the host's cursor back the shape vel_setcursor set last.
void restoreCursor()
{
    int shape = state().savedCursor;
    GRCURS(&shape);
}

// reportFailure --
//   Reports a failed evaluation: a silent shutdown after exit; otherwise
//   the host message, "/GO", the stack trace, and the shutdown of an
//   interpreter this entry created.
void reportFailure(Tcl_Interp *interp, const std::string &command)
{
    // A host callback nested in the evaluation shut the interpreter down
    // (exit, or the last window closed): nothing is left to report on.
    if (!stillCurrent(interp)) return;
    if (state().exitRequested) {
        shutdownInterp();
        return;
    }
    completeErrorInfo(interp);
    raiseStackTraceMessage("tcl command \"" + command + "\" ");
    cVelSendCommand("/GO");
    printStackTrace(interp, "tcl");
    if (state().interpCreatedNow) shutdownInterp();
}

// noteCreation --
//   Records whether the current entry made the interpreter, unless a
//   nested shutdown already took it.
void noteCreation(Tcl_Interp *interp, bool created)
{
    if (stillCurrent(interp)) state().interpCreatedNow = created;
}

// shellModeChosen --
//   True when ~tk is to run as the interactive shell rather than embedded
//   in the host's event handling, as the host's graphics settings decide;
//   ~eui always runs embedded.
bool shellModeChosen()
{
    int key = 7;
    if (GRINQR(&key) != 0) {
        key = 19;
        if (GRINQR(&key) != 1) return false;
    }
    key = 7;
    if (GRINQR(&key) == -1) return false;
    return !state().euiRequested;
}

// setScriptArguments --
//   Sets argc and argv of a script file.
void setScriptArguments(Tcl_Interp *interp, const FileRequest &file)
{
    Tcl_SetVar(interp, "argc", std::to_string(file.argumentCount).c_str(), TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argv", file.arguments.c_str(), TCL_GLOBAL_ONLY);
}

// runPlainEntry --
//   What the two plain Tcl entries share: the live interpreter, or a new
//   one that has run the plain start-up; the evaluation; for ~tcl the
//   host callbacks of a new interpreter that started; and the failure
//   report, naming the command.
template <typename Evaluation>
void runPlainEntry(const std::string &command, bool registersCallbacks, Evaluation evaluate)
{
    Tcl_Interp *interp = state().velInterp;
    bool created = interp == nullptr;
    if (created) interp = createInterp();
    InterpHold hold(interp);
    int code = created ? initTclInterp(interp) : TCL_OK;
    bool started = code == TCL_OK;
    if (started) code = evaluate(interp);
    if (registersCallbacks && created && started && stillCurrent(interp))
        registerHostCallbacks(false);
    noteCreation(interp, created);
    share_error(1002, 0);
    if (code > TCL_OK) reportFailure(interp, command);
}

// runShell --
//   Runs the interactive shell on a new interpreter, with the command
//   word and as many of the command's words as the vector holds as its
//   arguments.
void runShell(const std::string &word, const std::string &command)
{
    std::vector<std::string> entries = blankWords(command);
    if (entries.size() > kTkArgumentLimit - 2) entries.resize(kTkArgumentLimit - 2);
    entries.insert(entries.begin(), word);
    std::vector<char *> argv;
    for (std::string &entry : entries) argv.push_back(entry.data());
    argv.push_back(nullptr);
    Tcl_Interp *interp = createInterp();
    cVelTclTk_Tk_Main(static_cast<int>(entries.size()), argv.data(), initTkInterp, interp);
}

} // namespace

} // namespace veltcl

using namespace veltcl;

int cVel_Tcl_Eval(const char *text)
{
    if (platform::hostApiMissing("~tcl")) return 1;
    std::string whole = workingCopy(text);
    state().euiRequested = commandWord(whole).compare(0, 4, "~eui") == 0;
    std::string command = afterFirstComma(whole);
    stripQuotes(command);
    runPlainEntry(command, true, [&command](Tcl_Interp *interp) {
        return evalGlobal(interp, command);
    });
    return 0;
}

int cVel_Tcl_EvalFile(const char *text)
{
    if (platform::hostApiMissing("The Tcl script file command")) return 1;
    std::string request = afterFirstComma(workingCopy(text));
    request = commandWord(request);
    stripQuotes(request);
    FileRequest file = splitFileRequest(request);
    runPlainEntry(request, false, [&file](Tcl_Interp *interp) {
        setScriptArguments(interp, file);
        return evalFile(interp, file.fileName);
    });
    return 0;
}

int cVel_Tk_Main(const char *text)
{
    if (platform::hostApiMissing("~tk")) return 1;
    LibraryState &lib = state();
    std::string whole = workingCopy(text);
    std::string word = commandWord(whole);
    lib.euiRequested = word == "~eui";
    std::string command = afterFirstComma(whole);
    stripQuotes(command);
    share_error(1002, 0);
    Tcl_Interp *interp = lib.velInterp;
    int code;
    if (interp != nullptr && lib.tkInitialized) {
        InterpHold hold(interp);
        code = evalGlobal(interp, command);
        restoreCursor();
        lib.interpCreatedNow = false;
        if (code > TCL_OK) reportFailure(interp, command);
        return 0;
    }
    if (interp != nullptr) {
        std::string refusal = "The command \"" + command + "\" cannot be executed.";
        refusal += "  You must exit tcl before issuing ~tk commands.";
        refusal += "  Enter \"~tcl,exit\" at the VELKOR prompt to exit.\n";
        velerrc(2, refusal.c_str());
        restoreCursor();
        return 0;
    }
    if (shellModeChosen()) {
        runShell(word, command);
        return 0;
    }
    interp = createInterp();
    InterpHold hold(interp);
    code = initTkInterp(interp);
    if (code == TCL_OK) code = evalGlobal(interp, command);
    noteCreation(interp, true);
    if (stillCurrent(interp)) registerHostCallbacks(true);
    if (code > TCL_OK) reportFailure(interp, command);
    return 0;
}

int cVel_Duriz_Entry(const char *text)
{
    if (platform::hostApiMissing("~eui")) return 1;
    LibraryState &lib = state();
    int key = 7;
    if (GRINQR(&key) == 0) {
        lib.euiWithoutGui = true;
        return cVel_Tcl_Eval(text);
    }
    if (lib.tkInitialized || lib.velInterp == nullptr) {
        cVel_Tk_Main(text);
        if (lib.exitRequested) shutdownInterp();
        return 0;
    }
    if (lib.euiWithoutGui) {
        shutdownInterp();
        return cVel_Tk_Main(text);
    }
    share_error(1002, 0);
    std::string refusal = "  You must exit tcl before issuing ~eui commands.";
    refusal += "  Enter \"~tcl,exit\" at the VELKOR prompt to exit.\n";
    velerrc(2, refusal.c_str());
    restoreCursor();
    return 0;
}
