// interp_life.h --
//
//	The life of the library's one interpreter: the plain Tcl and the Tk
//	start-up sequences, the shutdown, and the callbacks through which the
//	host evaluates Tcl on its own initiative.

#ifndef VELTCL_INTERP_LIFE_H
#define VELTCL_INTERP_LIFE_H

#include <string>

#include <tcl.h>

namespace veltcl {

// initTclInterp, initTkInterp --
//   The plain Tcl and the Tk start-up sequences: the installation's Tcl,
//   Tcl_Init (and Tk_Init), the TclPro packages, the command tables and,
//   for ~eui, the menu system's start-up script; the Tk one also sets
//   vel_guiMode and marks the library's Tk as started. Return TCL_OK or
//   TCL_ERROR, with the reason in the interpreter's result or already
//   reported to the host.
int initTclInterp(Tcl_Interp *interp);
int initTkInterp(Tcl_Interp *interp);

// shutdownInterp --
//   Withdraws the host registrations, deletes velInterp and clears the
//   library state. Does nothing when no interpreter exists, so a shutdown
//   that ran nested inside an evaluation is not repeated by its caller; a
//   nested shutdown unwinds the evaluations still running in the
//   interpreter, so none goes on in a deleted one.
void shutdownInterp();

// registerExitCommand --
//   Replaces exit (see exit_command.cpp) and installs the background error
//   handler that serves an exit from an event handler. Returns TCL_OK or
//   TCL_ERROR with Tcl's reason in the result.
int registerExitCommand(Tcl_Interp *interp);

// createInterp --
//   A new interpreter, stored in velInterp. The first call also makes
//   the process flush Tcl's standard channels when it exits.
Tcl_Interp *createInterp();

// registerHostCallbacks --
//   Registers the host callbacks of a live interpreter: key 101, the event
//   service (embedded Tk only) and script callbacks 1 and 2.
void registerHostCallbacks(bool serviceEvents);

// serviceEventsProc --
//   Procedure 1, called from the host's own event handling: lets Tcl and
//   Tk handle what is pending, then shuts the interpreter down when its
//   last Tk main window is gone. A caught exit does not count: its mark
//   waits for the next failing evaluation or script callback, and an
//   exit in an event handler has shut down already (exit_command.cpp).
//   Does nothing unless an embedded Tk interpreter lives. Returns 0.
int serviceEventsProc();

// evalScriptProc --
//   Script callback 1: evaluates the script (at most 1279 characters of
//   it). Returns the script's completion code, TCL_ERROR without an
//   interpreter, or 0 when it ran exit and the interpreter has been shut
//   down.
int evalScriptProc(void *script);

// evalWithResultProc --
//   Script callback 2: evaluates the request's script and copies the
//   result into its buffer. Returns the completion code; without an
//   interpreter the result is empty and the code TCL_ERROR. A script that
//   failed through exit shuts the interpreter down, as evalScriptProc
//   does, and returns 0: left alive with the mark set, the interpreter
//   would go on and later swallow the report of an unrelated error.
int evalWithResultProc(void *request);

// evalGlobal, evalFile --
//   Evaluate a script at global level, or a script file, from a reset
//   result, so that a failure's error information is its own; return the
//   completion code.
int evalGlobal(Tcl_Interp *interp, const std::string &script);
int evalFile(Tcl_Interp *interp, const std::string &path);

// installationLibraryDir --
//   The directory that the installation's own Tcl keeps its script
//   library in, relative to its executable path; empty when it has none.
std::string installationLibraryDir(const std::string &executable);

// Keeps an interpreter's memory alive while this object lives, so code
// may still look at it after a nested shutdown deleted it.
class InterpHold {
public:
    explicit InterpHold(Tcl_Interp *interp) : interp_(interp) { Tcl_Preserve(interp_); }
    ~InterpHold() { Tcl_Release(interp_); }
    InterpHold(const InterpHold &) = delete;
    InterpHold &operator=(const InterpHold &) = delete;

private:
    Tcl_Interp *interp_;
};

} // namespace veltcl

#endif
