// failure_report.cpp -- the host-side report of a failed script.

#include "failure_report.h"

#include "velkor_api.h"

namespace veltcl {

void completeErrorInfo(Tcl_Interp *interp)
{
    // The empty string adds nothing to a trace already logged but makes Tcl begin errorInfo from
    // the result otherwise, so call this before anything replaces the result.
    if (!Tcl_InterpDeleted(interp)) Tcl_AddErrorInfo(interp, "");
}

void raiseStackTraceMessage(const std::string &subject)
{
    std::string text = subject;
    // No separator is added, so the subject must end in its own blank.
    text += "generated a stack trace.\n";
    text += "Check the VELKOR output for details.\n";
    velerrc(2, text.c_str());
}

void printStackTrace(Tcl_Interp *interp, const char *source)
{
    cVel_printff("%s generated the following stack trace:\n", source);
    const char *trace = Tcl_InterpDeleted(interp)
                            ? nullptr
                            : Tcl_GetVar(interp, "errorInfo", TCL_GLOBAL_ONLY);
    // Passing the trace as an argument keeps percent signs in script text from being read as
    // conversions.
    if (trace != nullptr) cVel_printff("%s", trace);
    cVel_printff("\n");
}

} // namespace veltcl
