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
// that ran nested inside an evaluation is not repeated by its caller.
void shutdownInterp();

// A new interpreter, stored in velInterp.
Tcl_Interp *createInterp();

// Registers the host callbacks of a live interpreter: key 101, the event
// service (embedded Tk only) and script callbacks 1 and 2.
void registerHostCallbacks(bool serviceEvents);

// The host callbacks (procedure 1, script callbacks 1 and 2).
int serviceEventsProc();
int evalScriptProc(void *script);
int evalWithResultProc(void *request);

// Evaluates a script at global level; returns the completion code.
int evalGlobal(Tcl_Interp *interp, const std::string &script);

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
