// interp_startup.cpp --
//
//	The two start-up sequences of the library's interpreter (plain Tcl and
//	Tk) and the command tables they register.

#include <cstdio>
#include <cstdlib>

#include <tk.h>

#include "failure_report.h"
#include "interp_life.h"
#include "library_state.h"
#include "platform.h"
#include "tclpro.h"
#include "velkor_api.h"

#include "command_tables.h"

namespace veltcl {

namespace {

// The command tables every interpreter receives, in registration order;
// the Tk-only ones are skipped by the plain start-up.
struct CommandTable {
    int (*registration)(Tcl_Interp *interp);
    bool tkOnly;
};

const CommandTable kCommandTables[] = {
    {registerSubmitCommands, false},
    {registerQueryCommands, false},
    {registerFittedDataCommand, false},
    {registerPickingCommands, true},
    {registerGraphicsCommands, true},
    {registerExitCommand, false},
};

// registerCommandTables --
//   Registers the command tables (the Tk-only ones only `withTk`).
//   Returns TCL_OK, or TCL_ERROR as soon as one fails.
int registerCommandTables(Tcl_Interp *interp, bool withTk)
{
    for (const CommandTable &table : kCommandTables) {
        if (table.tkOnly && !withTk) continue;
        if (table.registration(interp) != TCL_OK) return TCL_ERROR;
    }
    return TCL_OK;
}

// readInstallation --
//   Sets both installation directories from VELKOR182_DIR and
//   VELKOR_SYSDIR; false after a level 3 message naming the missing one.
bool readInstallation(std::string &installDir, std::string &platformName)
{
    const char *names[] = {"VELKOR182_DIR", "VELKOR_SYSDIR"};
    std::string *values[] = {&installDir, &platformName};
    for (int i = 0; i < 2; ++i) {
        if (platform::getEnv(names[i], *values[i])) continue;
        std::string text = "The ";
        text += names[i];
        text += " environment variable is not set\n";
        velerrc(3, text.c_str());
        return false;
    }
    return true;
}

// useInstallationTcl --
//   Points Tcl at the installation's own Tcl: its executable path, and its
//   script library when the installation has one. Tcl 8.4 did both from
//   the executable path (TclpInitLibraryPath); 8.6 takes the library
//   through tcl_library, but then tries no other place, so it is set only
//   when the directory holds init.tcl and TCL_LIBRARY (which 8.4 tried
//   first) does not name one. Otherwise Tcl's own search stands.
void useInstallationTcl(Tcl_Interp *interp, const std::string &installDir,
                        const std::string &platformName)
{
    std::string executable = platform::nativePath(
        installDir + "\\..\\commonfiles\\Tcl\\bin\\" + platformName + "\\wish");
    Tcl_FindExecutable(executable.c_str());
    std::string userLibrary;
    if (platform::getEnv("TCL_LIBRARY", userLibrary)) return;
    std::string library = installationLibraryDir(executable);
    if (!library.empty()) Tcl_SetVar(interp, "tcl_library", library.c_str(), TCL_GLOBAL_ONLY);
}

// initFailed --
//   Tcl_Init or Tk_Init failed. Some of their failures (no display, say)
//   leave the reason only in the result; the failure report prints
//   errorInfo, so the reason goes there too. Returns TCL_ERROR.
int initFailed(Tcl_Interp *interp, const char *what)
{
    std::string context = std::string("\n    (initializing ") + what + ")";
    Tcl_AddErrorInfo(interp, context.c_str());
    return TCL_ERROR;
}

// initTclPro --
//   Initialises and provides the TclPro packages. Only the loader is
//   essential: TCL_ERROR without it; without the compiler the start-up
//   goes on. A failure is written to standard output.
int initTclPro(Tcl_Interp *interp)
{
    if (Tbcload_Init(interp) != TCL_OK) {
        std::fputs("the Tbcload_Init gave an error\n", stdout);
        std::fflush(stdout);
        return TCL_ERROR;
    }
    Tcl_StaticPackage(interp, "tbcload", Tbcload_Init, Tbcload_SafeInit);
    if (Compiler_Init(interp) != TCL_OK) {
        std::fputs("the compiler_Init gave an error\n", stdout);
        std::fflush(stdout);
    } else {
        Tcl_StaticPackage(interp, "compiler", Compiler_Init, nullptr);
    }
    return TCL_OK;
}

// startGuiScript --
//   Evaluates the menu system's start-up script of the installation. A
//   failure is reported here, and marks the interpreter for a silent
//   shutdown by the entry point.
int startGuiScript(Tcl_Interp *interp, const std::string &installDir)
{
    std::string script = platform::nativePath(installDir + "\\gui\\scripts\\velkor.tcl");
    if (evalFile(interp, script) == TCL_OK) return TCL_OK;
    completeErrorInfo(interp);
    raiseStackTraceMessage("The VELKOR duriz initialization ");
    printStackTrace(interp, "duriz");
    state().exitRequested = true;
    return TCL_ERROR;
}

// requireHostGui --
//   Tk start-up only: ~eui needs the host GUI. TCL_ERROR, after a level 2
//   message and with the interpreter marked for shutdown, when it is off.
int requireHostGui()
{
    int key = 7;
    if (GRINQR(&key) != 0) return TCL_OK;
    velerrc(2, "~eui cannot be executed.  You must turn the VELKOR GUI on, \"/menu,on\".\n");
    state().exitRequested = true;
    return TCL_ERROR;
}

// startInterp --
//   The start-up sequence shared by the plain and the Tk interpreter.
//   Returns TCL_OK, or TCL_ERROR after reporting or leaving the reason in
//   the result.
int startInterp(Tcl_Interp *interp, bool withTk)
{
    std::string installDir;
    std::string platformName;
    if (!readInstallation(installDir, platformName)) return TCL_ERROR;
    useInstallationTcl(interp, installDir, platformName);
    if (Tcl_Init(interp) != TCL_OK) return initFailed(interp, "Tcl");
    if (withTk) {
        if (Tk_Init(interp) != TCL_OK) return initFailed(interp, "Tk");
        Tcl_StaticPackage(interp, "Tk", Tk_Init, nullptr);
    }
    if (initTclPro(interp) != TCL_OK) return TCL_ERROR;
    LibraryState &lib = state();
    if (withTk) {
        lib.velInterp = interp;
        lib.tkInitialized = true;
        Tcl_SetVar(interp, "vel_guiMode", "1", TCL_GLOBAL_ONLY);
    }
    if (registerCommandTables(interp, withTk) != TCL_OK) return TCL_ERROR;
    if (lib.euiRequested) {
        if (withTk && requireHostGui() != TCL_OK) return TCL_ERROR;
        if (startGuiScript(interp, installDir) != TCL_OK) return TCL_ERROR;
    }
    Tcl_SetVar(interp, "libVelTclTk_patchLevel", "5.7.0", TCL_NAMESPACE_ONLY);
    Tcl_SetVar(interp, "libVelTclTk_version", "5.7", TCL_NAMESPACE_ONLY);
    Tcl_SetVar(interp, "tcl_rcFileName", "~/.euidlrc", TCL_GLOBAL_ONLY);
    return TCL_OK;
}

} // namespace

std::string installationLibraryDir(const std::string &executable)
{
    size_t slash = executable.find_last_of("/\\");
    std::string binDir = slash == std::string::npos ? "." : executable.substr(0, slash);
    for (const char *relative : {"/../lib/tcl" TCL_VERSION, "/../../lib/tcl" TCL_VERSION}) {
        std::string library = binDir + relative;
        if (platform::fileExists(library + "/init.tcl")) return library;
    }
    return std::string();
}

int initTclInterp(Tcl_Interp *interp)
{
    return startInterp(interp, false);
}

int initTkInterp(Tcl_Interp *interp)
{
    return startInterp(interp, true);
}

namespace {

// flushScriptOutput --
//   Flushes Tcl's standard output and error channels at the process's
//   exit. Tcl is never finalized (see shutdownInterp), so nothing else
//   would write out what scripts left there, such as the text of a
//   "puts -nonewline".
void flushScriptOutput()
{
    for (int type : {TCL_STDOUT, TCL_STDERR}) {
        Tcl_Channel channel = Tcl_GetStdChannel(type);
        if (channel != nullptr) Tcl_Flush(channel);
    }
}

} // namespace

Tcl_Interp *createInterp()
{
    static bool flushAtExit = false;
    if (!flushAtExit) flushAtExit = std::atexit(flushScriptOutput) == 0;
    Tcl_Interp *interp = Tcl_CreateInterp();
    state().velInterp = interp;
    return interp;
}

} // namespace veltcl
