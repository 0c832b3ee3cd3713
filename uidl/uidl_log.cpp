// uidl_log.cpp --
//
//	Diagnostics of the UIDL converter: the run state, the error and
//	warning log entries, the file and final reports, and the failure
//	reports through the interpreter.

#include "uidl_log.h"

#include <cstdarg>
#include <string>

namespace uidl {

namespace {

void print(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// write_entry --
//   Writes a log entry to stream: the header line, then (for a warning,
//   when granule is not null) the file being converted, then the message.
void write_entry(std::FILE *stream, const char *kind, const char *source, const char *routine,
                 const std::string *granule, const std::string &message)
{
    std::fprintf(stream, "%s in file:  %s  Routine:  %s()\n   ", kind, source, routine);
    if (granule != nullptr) {
        std::fputs("while processing granule file ", stream);
        std::fwrite(granule->data(), 1, granule->size(), stream);
        std::fputs(" \n   ", stream);
    }
    std::fwrite(message.data(), 1, message.size(), stream);
    std::fputs("\n\n", stream);
}

// log_entry --
//   Formats the message into the run's message (cut at kMaxText
//   characters), logs it as the options say and counts it.
void log_entry(bool warning, const char *source, const char *routine, const char *format,
               va_list args)
{
    ConverterRun &run = converter_run();
    char text[kMaxText + 1];
    std::vsnprintf(text, sizeof text, format, args);
    run.message = text;
    const char *kind = warning ? "WARNING" : "ERROR";
    const std::string *granule = warning ? &run.file_name : nullptr;
    if (run.log_to_file) {
        write_entry(run.error_log, kind, source, routine, granule, run.message);
    }
    if (run.log_to_display) {
        if (warning) {
            write_entry(stdout, kind, source, routine, granule, run.message);
        } else {
            print(run.message);
            print("\n\n");
        }
    }
    if (warning) {
        run.warning_count++;
    } else {
        run.error_count++;
    }
    run.message.clear();
}

// print_counts --
//   Prints the five count lines and the dashes before the total; returns
//   the total.
int print_counts(const BlockCounters &counts)
{
    std::printf("Number of Functional Dialogs    %d \n", counts.functional_dialogs);
    std::printf("Number of Menus                 %d \n", counts.menus);
    std::printf("Number of Helps                 %d \n", counts.helps);
    std::printf("Number of Functional Pickers    %d \n", counts.functional_pickers);
    std::printf("Number of Unknowns              %d \n", counts.unknowns);
    print("                                ----- \n");
    return counts.functional_dialogs + counts.menus + counts.helps + counts.functional_pickers
        + counts.unknowns;
}

} // namespace

ConverterRun &converter_run()
{
    static ConverterRun run;
    return run;
}

void report_failure(std::string_view before, std::string_view name, std::string_view after)
{
    ConverterRun &run = converter_run();
    if (run.interp != nullptr) {
        std::string text;
        text.append(before).append(name).append(after);
        Tcl_ResetResult(run.interp);
        Tcl_SetObjResult(run.interp, Tcl_NewStringObj(text.data(), static_cast<int>(text.size())));
        Tcl_SetErrorCode(run.interp, "VELKOR", "ERROR",
                         "vel_vozaviradav generated an error in VELKOR", nullptr);
    }
    run.return_code = 1;
}

void log_error(const char *source, const char *routine, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log_entry(false, source, routine, format, args);
    va_end(args);
}

void log_warning(const char *source, const char *routine, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log_entry(true, source, routine, format, args);
    va_end(args);
}

void echo_to_log(std::string_view text)
{
    ConverterRun &run = converter_run();
    if (run.log_to_file) {
        std::fwrite(text.data(), 1, text.size(), run.error_log);
    }
    if (run.log_to_display) {
        print(text);
    }
}

void print_file_report(const BlockCounters &counts)
{
    print("\nREPORT: \n");
    print("------- \n");
    int total = print_counts(counts);
    std::printf("Total                           %d \n", total);
}

void print_final_report()
{
    const ConverterRun &run = converter_run();
    print("\nFINAL REPORT: \n");
    print("------------- \n");
    int total = print_counts(run.run_totals);
    std::printf("Total                           %d \n\n", total);
    std::printf("Number of Errors                %d \n", run.error_count);
    std::printf("Number of Warnings              %d \n", run.warning_count);
}

} // namespace uidl
