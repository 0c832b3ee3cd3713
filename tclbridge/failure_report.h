// failure_report.h --
//
//	How a failed script reaches the user: a level 2 host message naming
//	what failed, and the Tcl stack trace on the host output.

#ifndef VELTCL_FAILURE_REPORT_H
#define VELTCL_FAILURE_REPORT_H

#include <string>

#include <tcl.h>

namespace veltcl {

// completeErrorInfo --
//   Makes errorInfo the failed evaluation's own: some failures log none
//   (a script file that cannot be read), and then their result begins it.
//   The evaluation must have started from a reset result, or an earlier
//   failure's information would still stand.
void completeErrorInfo(Tcl_Interp *interp);

// raiseStackTraceMessage --
//   Writes a level 2 host message: the subject, then "generated a stack
//   trace.\n" and "Check the VELKOR output for details.\n".
void raiseStackTraceMessage(const std::string &subject);

// printStackTrace --
//   Writes "<source> generated the following stack trace:\n", errorInfo
//   (nothing when it is unset or the interpreter is gone) and "\n" to the
//   host output.
void printStackTrace(Tcl_Interp *interp, const char *source);

} // namespace veltcl

#endif
