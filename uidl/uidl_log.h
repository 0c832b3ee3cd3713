// uidl_log.h --
//
//	Diagnostics of the UIDL converter: the state of the one run, the
//	error and warning log, the printed reports, and the failures that are
//	reported through the interpreter the run was given.

#ifndef UIDL_LOG_H
#define UIDL_LOG_H

#include "uidl_records.h"

#include <string_view>

namespace uidl {

// The sources that log entries name.
constexpr char kBufferFile[] = "UIDLBufferFile";   // the block reader
constexpr char kDlgCtrl[] = "UIDLDlgCtrl";         // the dialog-control reader

// converter_run --
//   Returns the state of the process's one converter run; a run resets
//   it when it starts.
ConverterRun &converter_run();

// report_failure --
//   Reports a failure of the whole run through the run's interpreter
//   (when it has one): its result becomes before, name and after, its
//   error code VELKOR ERROR "vel_vozaviradav generated an error in
//   VELKOR". Sets the run's return code to 1.
void report_failure(std::string_view before, std::string_view name = {},
                    std::string_view after = {});

// log_error --
//   Formats the message (cut at kMaxText characters; a percent sign in a
//   value is written unchanged) and logs it: with its header line naming
//   source and routine to the error log, and without a header to the
//   display, as the options say. Counts one error.
[[gnu::format(printf, 3, 4)]]
void log_error(const char *source, const char *routine, const char *format, ...);

// log_warning --
//   As log_error for a warning, which also names the file being
//   converted and shows its header on the display too. Counts one
//   warning.
[[gnu::format(printf, 3, 4)]]
void log_warning(const char *source, const char *routine, const char *format, ...);

// echo_to_log --
//   Writes text, uncounted, to the error log and the display as the
//   options say.
void echo_to_log(std::string_view text);

// print_file_report --
//   Prints the counts of one converted file to standard output.
void print_file_report(const BlockCounters &counts);

// print_final_report --
//   Prints the sums of the run and its error and warning counts to
//   standard output.
void print_final_report();

} // namespace uidl

#endif
