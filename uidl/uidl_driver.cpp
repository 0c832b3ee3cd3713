// uidl_driver.cpp --
//
//	Driver of the UIDL converter: the options of the VOZAViradav tool, its
//	usage banner, the run over one file and over a menu list, and the Tcl
//	command vel_vozaviradav.

#include "uidl_convert.h"

#include "uidl_file.h"
#include "uidl_log.h"
#include "uidl_records.h"
#include "uidl_text.h"

#include <cstring>
#include <new>

namespace uidl {

namespace {

constexpr char kDefaultErrorLog[] = "./error.log";
constexpr char kNameTooLong[] = "File name longer than 255 characters.\n";
constexpr char kTooLong[] = "vel_vozaviradav maximum characters exceeded";
constexpr char kStars[] =
    "********************************************************************************\n";

void print(const char *text)
{
    std::fputs(text, stdout);
}

// print_usage --
//   Prints the usage banner of the tool to standard output.
void print_usage()
{
    print(kStars);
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
    std::printf("      Default Error log file       :  %s \n", kDefaultErrorLog);
    print(kStars);
    print("\n");
}

// store_name --
//   Copies name into a name field of the run. A name longer than 255
//   characters is refused through the interpreter (a cut name would
//   convert or write some other file). Returns true when stored.
bool store_name(std::string &field, const char *name)
{
    if (std::strlen(name) > kMaxText) {
        report_failure(kNameTooLong);
        return false;
    }
    field = name;
    return true;
}

// parse_options --
//   Fills the option fields of the run from argv[1] on. Returns true when
//   the usage banner is to be shown.
bool parse_options(int argc, const char *argv[])
{
    ConverterRun &run = converter_run();
    bool show_usage = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (arg == nullptr) {
            report_failure("File name not specified.\n");
            show_usage = true;
            continue;
        }
        if (fold_compare(arg, "-h") == 0 || fold_compare(arg, "-help") == 0) {
            show_usage = true;
            continue;
        }
        bool takes_value = std::strcmp(arg, "-l") == 0 || std::strcmp(arg, "-E") == 0
            || std::strcmp(arg, "-F") == 0 || std::strcmp(arg, "-f") == 0;
        if (!takes_value) {
            if (store_name(run.file_name, arg)) {
                run.file_given = true;
            } else {
                show_usage = true;
            }
            continue;
        }
        if (i + 1 >= argc) {
            show_usage = true;
            continue;
        }
        const char *value = argv[++i];
        if (value == nullptr) {
            report_failure("File name not specified.\n");
            show_usage = true;
        } else if (arg[1] == 'E') {
            if (std::strcmp(value, "file") == 0) {
                run.log_to_file = true;
            } else if (std::strcmp(value, "disp") == 0) {
                run.log_to_display = true;
            }
        } else {
            std::string &field = arg[1] == 'l' ? run.list_name
                : arg[1] == 'F' ? run.error_log_name : run.file_name;
            if (!store_name(field, value)) {
                show_usage = true;
            } else if (arg[1] == 'l') {
                run.list_given = true;
            } else if (arg[1] == 'f') {
                run.file_given = true;
            }
        }
    }
    return show_usage;
}

// open_error_log --
//   Opens the error log, falling back to the default name and then to no
//   file logging.
void open_error_log()
{
    ConverterRun &run = converter_run();
    run.error_log = std::fopen(run.error_log_name.c_str(), "w");
    if (run.error_log != nullptr) {
        return;
    }
    std::printf("Error:  File \"%s\" could not be opened.  Trying default. \n",
                run.error_log_name.c_str());
    run.error_log_name = kDefaultErrorLog;
    run.error_log = std::fopen(run.error_log_name.c_str(), "w");
    if (run.error_log == nullptr) {
        print("Error:  Unable to open default error file.  Turning error recording off. \n");
        run.log_to_file = false;
    }
}

// close_error_log --
//   Closes the error log. A log some entry or the close failed to write
//   (a full disk) is said to be incomplete, on standard output as the
//   log's other troubles are: it cannot tell so itself.
void close_error_log()
{
    ConverterRun &run = converter_run();
    if (run.error_log == nullptr) {
        return;
    }
    bool written = !std::ferror(run.error_log);
    written = std::fclose(run.error_log) == 0 && written;
    run.error_log = nullptr;
    if (!written) {
        std::printf("Error:  File \"%s\" could not be written.  The error record is incomplete. \n",
                    run.error_log_name.c_str());
    }
}

// convert_list --
//   Converts every file named in the menu list. Returns false when the run
//   is to end early.
bool convert_list()
{
    ConverterRun &run = converter_run();
    TextInput list;
    if (!open_text_input(list, run.list_name)) {
        std::printf("Error opening file:  %s \n\n", run.list_name.c_str());
        return false;
    }
    std::string_view line;
    bool cut = false;
    bool go_on = true;
    int length;
    while (go_on && (length = read_line(list, line, &cut)) != -1) {
        if (cut) {
            report_failure(kNameTooLong);
            go_on = false;
        } else if (length > 0) {
            run.file_name = line;
            go_on = read_file(run.file_name);
        }
    }
    // The files after a failed read of the list would be left out unseen.
    if (go_on && read_failed(list)) {
        report_failure("Unable to read file \"", run.list_name, "\"");
        return false;
    }
    return go_on;
}

// run_conversion --
//   The run itself; returns false when it ended early.
bool run_conversion(int argc, const char *argv[])
{
    ConverterRun &run = converter_run();
    if (parse_options(argc, argv) || (!run.file_given && !run.list_given)) {
        print_usage();
    }
    if (run.log_to_file) {
        open_error_log();
    }
    bool go_on = true;
    if (run.file_given) {
        go_on = read_file(run.file_name);
    }
    if (go_on && run.list_given) {
        go_on = convert_list();
    }
    return go_on;
}

} // namespace

int uidl_convert(Tcl_Interp *interp, int argc, const char *argv[])
{
    ConverterRun &run = converter_run();
    run = ConverterRun{};
    run.interp = interp;
    run.error_log_name = kDefaultErrorLog;

    bool go_on;
    try {
        go_on = run_conversion(argc, argv);
    } catch (const std::bad_alloc &) {
        // Nothing the converter throws may cross into Tcl, which is C.
        report_failure("vel_vozaviradav stopped: not enough memory.");
        go_on = false;
    }
    close_error_log();
    if (go_on && run.log_to_display) {
        print_final_report();
    }
    std::fflush(stdout);
    return run.return_code;
}

int vozaviradavCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[])
{
    std::size_t length = 0;
    for (int i = 1; i < argc; i++) {
        length += std::strlen(argv[i]) + 1;
        if (length > kMaxText) {
            Tcl_SetResult(interp, const_cast<char *>(kTooLong), TCL_STATIC);
            Tcl_SetErrorCode(interp, "TCL", "ERROR", kTooLong, nullptr);
            return TCL_ERROR;
        }
    }
    return uidl_convert(interp, argc, argv) == 0 ? TCL_OK : TCL_ERROR;
}

} // namespace uidl
