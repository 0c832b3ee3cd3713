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

// The start-up sequences; each returns TCL_OK or TCL_ERROR, with the
// reason in the interpreter's result or already reported to the host.
int initTclInterp(Tcl_Interp *interp);
int initTkInterp(Tcl_Interp *interp);

// Withdraws the host registrations, deletes velInterp and clears the
// library state. Does nothing when no interpreter exists, so a shutdown
// that ran nested inside an evaluation is not repeated by its caller; a
// nested shutdown unwinds the evaluations still running in the
// interpreter, so none goes on in a deleted one.
void shutdownInterp();

// Replaces exit (see exit_command.cpp) and installs the background error
// handler that serves an exit from an event handler. Returns TCL_OK or
// TCL_ERROR with Tcl's reason in the result.
int registerExitCommand(Tcl_Interp *interp);

// A new interpreter, stored in velInterp.
Tcl_Interp *createInterp();

// Registers the host callbacks of a live interpreter: key 101, the event
// service (embedded Tk only) and script callbacks 1 and 2.
void registerHostCallbacks(bool serviceEvents);

// The host callbacks (procedure 1, script callbacks 1 and 2).
int serviceEventsProc();
int evalScriptProc(void *script);
int evalWithResultProc(void *request);

// Evaluate a script at global level, or a script file, from a reset
// result, so that a failure's error information is its own; return the
// completion code.
int evalGlobal(Tcl_Interp *interp, const std::string &script);
int evalFile(Tcl_Interp *interp, const std::string &path);

// The directory that the installation's own Tcl keeps its script library
// in, relative to its executable path; empty when it has none.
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
