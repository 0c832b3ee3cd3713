// uidl_driver.cpp --
//
//	Driver of the UIDL converter: the options of the VOZAViradav tool, its
//	usage banner, the run over one file and over a menu list, the error
//	and warning log, the printed reports, the failures reported through
//	the library's interpreter, and the Tcl command vel_vozaviradav.

#include "uidl_convert.h"
#include "uidl_records.h"

#include "library_state.h"

#include <cstdarg>
#include <cstring>

static const char defaultErrorLog[] = "./error.log";

ConverterRun &converter_run()
{
    static ConverterRun run;
    return run;
}

static void print(const char *text)
{
    std::fputs(text, stdout);
}

// report_failure --
//	Reports a whole-run failure through the shared interpreter: the
//	result becomes before, name and after (name and after may be null),
//	the error code VELKOR ERROR, and the run's return code 1.
void report_failure(const char *before, const char *name, const char *after)
{
    ConverterRun &run = converter_run();
    Tcl_Interp *interp = veltcl::state().velInterp;
    if (interp != nullptr) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, before, name, after, nullptr);
        Tcl_SetErrorCode(interp, "VELKOR", "ERROR",
                         "vel_vozaviradav generated an error in VELKOR", nullptr);
    }
    run.return_code = 1;
}

// write_entry --
//	Writes a log entry to stream: the header line, then (for a warning,
//	when granule is not null) the file being converted, then the message.
static void write_entry(FILE *stream, const char *kind, const char *source,
                        const char *routine, const char *granule, const char *message)
{
    std::fprintf(stream, "%s in file:  %s  Routine:  %s()\n   ", kind, source, routine);
    if (granule != nullptr) {
        std::fputs("while processing granule file ", stream);
        std::fputs(granule, stream);
        std::fputs(" \n   ", stream);
    }
    std::fputs(message, stream);
    std::fputs("\n\n", stream);
}

// log_entry --
//	Formats the message into the run's message buffer (cut at 255
//	characters) and logs it: to the error log with its header, and to
//	the display (an error there without its header), as the options say.
//	Counts the entry.
static void log_entry(int warning, const char *source, const char *routine,
                      const char *format, va_list args)
{
    ConverterRun &run = converter_run();
    std::vsnprintf(run.message, sizeof(run.message), format, args);
    const char *kind = warning ? "WARNING" : "ERROR";
    const char *granule = warning ? run.file_name : nullptr;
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
    run.message[0] = '\0';
}

void log_error(const char *source, const char *routine, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log_entry(0, source, routine, format, args);
    va_end(args);
}

void log_warning(const char *source, const char *routine, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log_entry(1, source, routine, format, args);
    va_end(args);
}

// echo_to_log --
//	Writes text, uncounted, to the error log and the display as the
//	options say.
void echo_to_log(const char *text)
{
    ConverterRun &run = converter_run();
    if (run.log_to_file) {
        std::fputs(text, run.error_log);
    }
    if (run.log_to_display) {
        print(text);
    }
}

// Prints the five count lines and the dashes before the total.
static int print_counts(const BlockCounters *counts)
{
    std::printf("Number of Functional Dialogs    %d \n", counts->functional_dialogs);
    std::printf("Number of Menus                 %d \n", counts->menus);
    std::printf("Number of Helps                 %d \n", counts->helps);
    std::printf("Number of Functional Pickers    %d \n", counts->functional_pickers);
    std::printf("Number of Unknowns              %d \n", counts->unknowns);
    print("                                ----- \n");
    return counts->functional_dialogs + counts->menus + counts->helps
        + counts->functional_pickers + counts->unknowns;
}

// print_file_report --
//	The report printed after each converted file.
void print_file_report(const BlockCounters *counts)
{
    print("\nREPORT: \n");
    print("------- \n");
    int total = print_counts(counts);
    std::printf("Total                           %d \n", total);
}

static void print_final_report()
{
    const ConverterRun &run = converter_run();
    print("\nFINAL REPORT: \n");
    print("------------- \n");
    int total = print_counts(&run.run_totals);
    std::printf("Total                           %d \n\n", total);
    std::printf("Number of Errors                %d \n", run.error_count);
    std::printf("Number of Warnings              %d \n", run.warning_count);
}

// print_usage --
//	Prints the usage banner of the tool to standard output.
static void print_usage()
{
    static const char stars[] =
        "********************************************************************************\n";
    print(stars);
    print("      *** Convert UIDL Files to DURIZ (VOZAViradav) *** \n\n");
    print("Usage:  VOZAViradav [ -h/-help  -l fn  -E {file,disp}  -F fn -f fn ] \n\n");
    print("   options: \n");
    print("      -h       -- Print this message. \n");
    print("      -l fn    -- fn is name of VELKOR menu list file to process. \n");
    print("      -E file  -- Prints error messages to file.      Default: Off \n");
    print("      -E disp  -- Prints error messages to display.   Default: Off \n");
    print("      -F fn    -- fn is name of error log file to write to. \n");
    print("      -f fn    -- fn is name of file to process. \n");
    print("\n");
    std::printf("      Default Error log file       :  %s \n", defaultErrorLog);
    print(stars);
    print("\n");
}

// store_name --
//	Copies name into a name field of the run. A name longer than 255
//	characters is refused through the interpreter (a cut name would
//	convert or write some other file). Returns 1 when stored.
static int store_name(char *field, const char *name)
{
    size_t length = std::strlen(name);
    if (length > UIDL_TEXT_MAX) {
        report_failure("File name longer than 255 characters.\n", nullptr, nullptr);
        return 0;
    }
    std::memcpy(field, name, length + 1);
    return 1;
}

// parse_options --
//	Fills the option fields of the run from argv[1] on. Returns 1 when the
//	usage banner is to be shown.
static int parse_options(int argc, const char *argv[])
{
    ConverterRun &run = converter_run();
    int show_usage = 0;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (arg == nullptr) {
            report_failure("File name not specified.\n", nullptr, nullptr);
            show_usage = 1;
            continue;
        }
        if (fold_compare(arg, "-h") == 0 || fold_compare(arg, "-help") == 0) {
            show_usage = 1;
            continue;
        }
        int takes_value = std::strcmp(arg, "-l") == 0 || std::strcmp(arg, "-E") == 0
            || std::strcmp(arg, "-F") == 0 || std::strcmp(arg, "-f") == 0;
        if (!takes_value) {
            if (store_name(run.file_name, arg)) {
                run.file_given = 1;
            } else {
                show_usage = 1;
            }
            continue;
        }
        if (i + 1 >= argc) {
            show_usage = 1;
            continue;
        }
        const char *value = argv[++i];
        if (value == nullptr) {
            report_failure("File name not specified.\n", nullptr, nullptr);
            show_usage = 1;
        } else if (arg[1] == 'E') {
            if (std::strcmp(value, "file") == 0) {
                run.log_to_file = 1;
            } else if (std::strcmp(value, "disp") == 0) {
                run.log_to_display = 1;
            }
        } else {
            char *field = arg[1] == 'l' ? run.list_name
                : arg[1] == 'F' ? run.error_log_name : run.file_name;
            if (!store_name(field, value)) {
                show_usage = 1;
            } else if (arg[1] == 'l') {
                run.list_given = 1;
            } else if (arg[1] == 'f') {
                run.file_given = 1;
            }
        }
    }
    return show_usage;
}

// open_error_log --
//	Opens the error log, falling back to the default name and then to no
//	file logging.
static void open_error_log()
{
    ConverterRun &run = converter_run();
    run.error_log = std::fopen(run.error_log_name, "w");
    if (run.error_log != nullptr) {
        return;
    }
    std::printf("Error:  File \"%s\" could not be opened.  Trying default. \n", run.error_log_name);
    std::strcpy(run.error_log_name, defaultErrorLog);
    run.error_log = std::fopen(run.error_log_name, "w");
    if (run.error_log == nullptr) {
        print("Error:  Unable to open default error file.  Turning error recording off. \n");
        run.log_to_file = 0;
    }
}

// convert_list --
//	Converts every file named in the menu list. Returns 0 when the run is
//	to end early.
static int convert_list()
{
    ConverterRun &run = converter_run();
    FILE *list = std::fopen(run.list_name, "r");
    if (list == nullptr) {
        std::printf("Error opening file:  %s \n\n", run.list_name);
        return 0;
    }
    char line[UIDL_TEXT_SIZE];
    int cut = 0;
    int go_on = 1;
    int length;
    while (go_on && (length = read_line(list, line, &cut)) != -1) {
        if (cut) {
            report_failure("File name longer than 255 characters.\n", nullptr, nullptr);
            go_on = 0;
        } else if (length > 0) {
            std::memcpy(run.file_name, line, length + 1);
            go_on = read_file(run.file_name);
        }
    }
    std::fclose(list);
    return go_on;
}

static void close_error_log()
{
    ConverterRun &run = converter_run();
    if (run.error_log != nullptr) {
        std::fclose(run.error_log);
        run.error_log = nullptr;
    }
}

// uidl_convert --
//	Runs the converter over the files the options name. Returns the run's
//	return code: 1 once a failure was reported through the interpreter.
int uidl_convert(int argc, const char *argv[])
{
    ConverterRun &run = converter_run();
    run = ConverterRun{};
    std::strcpy(run.error_log_name, defaultErrorLog);

    if (parse_options(argc, argv) || (!run.file_given && !run.list_given)) {
        print_usage();
    }
    if (run.log_to_file) {
        open_error_log();
    }
    int go_on = 1;
    if (run.file_given) {
        go_on = read_file(run.file_name);
    }
    if (go_on && run.list_given) {
        go_on = convert_list();
    }
    close_error_log();
    if (go_on && run.log_to_display) {
        print_final_report();
    }
    std::fflush(stdout);
    return run.return_code;
}

// vozaviradavCmd --
//	The Tcl command vel_vozaviradav. The options, each followed by a
//	blank, must fit in 255 characters, as the tool's command line did.
int vozaviradavCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    static const char tooLong[] = "vel_vozaviradav maximum characters exceeded";
    size_t length = 0;
    for (int i = 1; i < argc; i++) {
        length += std::strlen(argv[i]) + 1;
        if (length > UIDL_TEXT_MAX) {
            Tcl_SetResult(interp, const_cast<char *>(tooLong), TCL_STATIC);
            Tcl_SetErrorCode(interp, "TCL", "ERROR", tooLong, nullptr);
            return TCL_ERROR;
        }
    }
    return uidl_convert(argc, argv) == 0 ? TCL_OK : TCL_ERROR;
}
