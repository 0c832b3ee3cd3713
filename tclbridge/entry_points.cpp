// entry_points.cpp --
//
//	The four tilde-command entry points: they split the command text,
//	make sure the one interpreter exists, evaluate, and report a failed
//	script to the host. Whatever happens, they return 0.

#include <string>
#include <vector>

#include "command_text.h"
#include "entry_points.h"
#include "failure_report.h"
#include "interp_life.h"
#include "library_state.h"

namespace veltcl {

namespace {

// True while the interpreter an entry point works on is still the
// library's: a host callback nested in the evaluation may have shut it
// down.
bool stillCurrent(Tcl_Interp *interp)
{
    return state().velInterp == interp;
}

void restoreCursor()
{
    int shape = state().savedCursor;
    GRCURS(&shape);
}

/*
 * reportFailure --
 *
 *	The report of a failed evaluation: silent shutdown after exit;
 *	otherwise the host message, "/GO", the stack trace, and the shutdown
 *	of an interpreter this entry created.
 */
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

// Records whether the current entry made the interpreter, unless a
// nested shutdown already took it.
void noteCreation(Tcl_Interp *interp, bool created)
{
    if (stillCurrent(interp)) state().interpCreatedNow = created;
}

/*
 * shellModeChosen --
 *
 *	The host's graphics settings decide whether ~tk runs embedded in the
 *	host's event handling or as the interactive shell; ~eui always runs
 *	embedded.
 */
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

// Sets argc and argv of a script file.
void setScriptArguments(Tcl_Interp *interp, const FileRequest &file)
{
    Tcl_SetVar(interp, "argc", std::to_string(file.argumentCount).c_str(), TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, "argv", file.arguments.c_str(), TCL_GLOBAL_ONLY);
}

/*
 * runPlainEntry --
 *
 *	What the two plain Tcl entries share: the live interpreter, or a new
 *	one that has run the plain start-up; the evaluation; for ~tcl the
 *	host callbacks of a new interpreter that started; and the failure
 *	report, naming the command.
 */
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

/*
 * runShell --
 *
 *	The shell's argument vector is the command word and the command's
 *	words, as many as the vector holds.
 */
void runShell(const std::string &word, const std::string &command)
{
    std::vector<std::string> entries = blankWords(command);
    if (entries.size() > tkArgumentLimit - 2) entries.resize(tkArgumentLimit - 2);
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

/*
 * cVel_Tcl_Eval --
 *
 *	~tcl,command: evaluates the command, creating the interpreter (and
 *	registering the host callbacks) when there is none.
 */
int cVel_Tcl_Eval(const char *text)
{
    std::string whole = workingCopy(text);
    state().euiRequested = commandWord(whole).compare(0, 4, "~eui") == 0;
    std::string command = afterFirstComma(whole);
    stripQuotes(command);
    runPlainEntry(command, true, [&command](Tcl_Interp *interp) {
        return evalGlobal(interp, command);
    });
    return 0;
}

/*
 * cVel_Tcl_EvalFile --
 *
 *	Runs a script file with arguments; the request is the second field
 *	of the text. Registers no host callbacks.
 */
int cVel_Tcl_EvalFile(const char *text)
{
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

/*
 * cVel_Tk_Main --
 *
 *	~tk,command: evaluates the command in the Tk interpreter, creating an
 *	embedded one or running the interactive shell when there is none.
 *	Refused while a plain Tcl interpreter lives.
 */
int cVel_Tk_Main(const char *text)
{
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

/*
 * cVel_Duriz_Entry --
 *
 *	~eui: starts the menu system, in a plain Tcl interpreter while the
 *	host GUI is off and in an embedded Tk one while it is on.
 */
int cVel_Duriz_Entry(const char *text)
{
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
