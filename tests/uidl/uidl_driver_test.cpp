// uidl_driver_test.cpp --
//
//	The converter's command line: options, usage banner, error log and
//	its fallbacks, menu lists, reports, and the failures reported through
//	the interpreter; also the vel_vozaviradav command.

#include "uidl_convert.h"
#include "uidl_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace uidltest;

namespace {

// The error code is the same for the conversion failures below, whatever went wrong; the
// interpreter's result carries the particular reason, so the tests check both.
const char kVozaviradavError[] = "VELKOR ERROR {vel_vozaviradav generated an error in VELKOR}";

// A one-block file whose header logs the warning "No :T specified".
const char kWarningBlock[] = ":N Fnc_W\n:A W\n:E\n";

class DriverTest : public testing::Test {
protected:
    // convert --
    //   Runs the converter, reporting to the test's interpreter.
    RunResult convert(const std::vector<std::string> &args)
    {
        // The qualified name is needed because this member hides the free function of the same
        // name.
        return uidltest::convert(args, interp.get());
    }

    ScratchDir dir;
    TclInterp interp;
};

// A run without arguments is a request for help, not a failure: the code stays 0.
TEST_F(DriverTest, NoArgumentsPrintTheBanner)
{
    RunResult run = convert({});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, readFile(dataFile("banner.out")));
}

TEST_F(DriverTest, HelpPrintsTheBannerAndStillConverts)
{
    writeFile("a.uidl", kWarningBlock);
    for (const char *help : {"-h", "-HELP"}) {
        // Removed before each pass, so that the file found afterwards comes from this spelling of
        // the option and not from the one before.
        std::filesystem::remove("a.EUI");
        RunResult run = convert({help, "-f", "a.uidl"});
        EXPECT_EQ(run.code, 0);
        // The block logs a warning, yet the output is the banner alone: without -E disp nothing of
        // the log is displayed.
        EXPECT_EQ(run.output, readFile(dataFile("banner.out")));
        EXPECT_TRUE(fileExists("a.EUI")) << help;
    }
}

TEST_F(DriverTest, OptionValueMissingAtTheEndPrintsTheBanner)
{
    writeFile("a.uidl", kWarningBlock);
    // The input is named before the incomplete option and without -f; the missing value costs only
    // the banner, and the file is still converted.
    RunResult run = convert({"a.uidl", "-E"});
    EXPECT_EQ(run.output, readFile(dataFile("banner.out")));
    EXPECT_TRUE(fileExists("a.EUI"));
}

TEST_F(DriverTest, LogOptionsTakeEffectOnlyAsWritten)
{
    // The cases show that the value of -E must match in case ("File" does nothing), that an
    // unknown value is ignored without failing the run, and that -F alone only names a log without
    // turning it on.
    writeFile("a.uidl", kWarningBlock);
    struct Case {
        std::vector<std::string> args;
        bool logWritten;
        bool displayed;
    } cases[] = {
        {{"-E", "other", "-f", "a.uidl"}, false, false},
        {{"-F", "mine.log", "-f", "a.uidl"}, false, false},
        {{"-E", "File", "-F", "mine.log", "-f", "a.uidl"}, false, false},
        {{"-E", "file", "-F", "mine.log", "-f", "a.uidl"}, true, false},
        {{"-E", "disp", "-f", "a.uidl"}, false, true},
    };
    for (const Case &c : cases) {
        // A log left by an earlier case would otherwise count for this one.
        std::filesystem::remove("mine.log");
        RunResult run = convert(c.args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(fileExists("mine.log"), c.logWritten) << c.args[1];
        EXPECT_EQ(run.output.find("No :T specified") != std::string::npos, c.displayed) << c.args[1];
        // None of the cases may create the default log: it is either not asked for or replaced by
        // the name given with -F.
        EXPECT_FALSE(fileExists("error.log"));
    }
}

TEST_F(DriverTest, ErrorLogFallsBackToTheDefaultThenToNone)
{
    writeFile("a.uidl", kWarningBlock);
    RunResult run = convert({"-E", "file", "-F", "missing/dir/x.log", "-f", "a.uidl"});
    EXPECT_EQ(run.output, "Error:  File \"missing/dir/x.log\" could not be opened.  Trying default. \n");
    EXPECT_NE(readFile("error.log").find("No :T specified"), std::string::npos);

    std::filesystem::remove("error.log");
    // A directory of that name makes the default log impossible to open as well, so the second run
    // goes through both fallbacks and prints both messages, still with code 0.
    std::filesystem::create_directory("error.log");
    run = convert({"-E", "file", "-F", "missing/dir/x.log", "-f", "a.uidl"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output,
              "Error:  File \"missing/dir/x.log\" could not be opened.  Trying default. \n"
              "Error:  Unable to open default error file.  Turning error recording off. \n");
    EXPECT_TRUE(fileExists("a.EUI"));
}

// A log that cannot be written whole (here a full device) is said to be
// incomplete; the conversion itself stands.
TEST_F(DriverTest, ErrorLogThatCannotBeWrittenIsSaidToBeIncomplete)
{
#ifdef _WIN32
    GTEST_SKIP() << "no /dev/full here: a full disk cannot be made";
#endif
    // /dev/full opens normally and fails only when written to, so this run gets past the fallbacks
    // for a log that cannot be opened and reaches the write failure.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here: a full disk cannot be made";
    writeFile("a.uidl", kWarningBlock);
    RunResult run = convert({"-E", "file", "-F", "/dev/full", "-f", "a.uidl"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "Error:  File \"/dev/full\" could not be written.  The error record is incomplete. \n");
    EXPECT_TRUE(fileExists("a.EUI"));
}

TEST_F(DriverTest, FileAndListGiveTwoFileReportsAndOneFinalReport)
{
    // The inputs are copied into the scratch directory because the converter writes its output
    // beside the input.
    writeFile("report_a.uidl", readFile(dataFile("report_a.uidl")));
    writeFile("report_b.uidl", readFile(dataFile("report_b.uidl")));
    writeFile("menus.lst", "report_b.uidl\n");
    // One run takes both sources of names, a file and a list. With -E disp the logged messages
    // share the output with the reports, so the comparison fixes their order too.
    RunResult run = convert({"-E", "disp", "-f", "report_a.uidl", "-l", "menus.lst"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, readFile(dataFile("reports.out")));
}

TEST_F(DriverTest, ListSkipsBlankLinesAndNeverReadsAnUnendedLastLine)
{
    writeFile("a.uidl", kWarningBlock);
    writeFile("b.uidl", kWarningBlock);
    writeFile("c.uidl", kWarningBlock);
    // Read line by line this gives a blank, a.uidl, a blank ending in a carriage return, a blank,
    // b.uidl without its carriage return, and c.uidl, which has no newline and so is not
    // converted.
    writeFile("menus.lst", "\na.uidl\n\r\n\nb.uidl\r\nc.uidl");
    RunResult run = convert({"-l", "menus.lst"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(fileExists("a.EUI"));
    EXPECT_TRUE(fileExists("b.EUI"));
    EXPECT_FALSE(fileExists("c.EUI"));
}

TEST_F(DriverTest, ListEntryNamingADirectoryStopsTheRun)
{
    writeFile("a.uidl", kWarningBlock);
    writeFile("c.uidl", kWarningBlock);
    std::filesystem::create_directory("sub");
    // The directory stands between two good files: a.uidl is converted before the run stops and
    // its output stays, while c.uidl is not reached and no final report is printed.
    writeFile("menus.lst", "a.uidl\nsub\nc.uidl\n");
    RunResult run = convert({"-E", "disp", "-l", "menus.lst"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(interp.result(), "\"sub\" is a directory.  Must be a valid file.");
    EXPECT_EQ(interp.errorCode(), kVozaviradavError);
    EXPECT_TRUE(fileExists("a.EUI"));
    EXPECT_FALSE(fileExists("c.EUI"));
    EXPECT_EQ(run.output.find("FINAL REPORT"), std::string::npos);
}

// Unlike a missing input file, which gives code 1 and a result in the interpreter, a list that
// cannot be opened leaves the code at 0.
TEST_F(DriverTest, MissingListIsOnlyPrinted)
{
    RunResult run = convert({"-l", "nolist.lst"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "Error opening file:  nolist.lst \n\n");
}

TEST_F(DriverTest, WholeFileFailuresAreReportedThroughTheInterpreter)
{
    writeFile("x.EUI", kWarningBlock);
    // A directory holding the output's name makes opening blocked.EUI for writing fail, while
    // blocked.uidl itself is readable.
    std::filesystem::create_directory("blocked.EUI");
    writeFile("blocked.uidl", kWarningBlock);
    struct Case {
        const char *name;
        const char *result;
    } cases[] = {
        {"", "File name not specified.\n"},
        {"nofile.uidl", "Unable to read file \"nofile.uidl\""},
        {"blocked.uidl", "Unable to write file \"blocked.EUI\""},
        // The output would replace the input before it has been read.
        {"x.EUI", "Unable to write file \"x.EUI\""},
    };
    for (const Case &c : cases) {
        RunResult run = convert({"-f", c.name});
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_EQ(interp.result(), c.result);
        EXPECT_EQ(interp.errorCode(), kVozaviradavError);
    }
    // The refusal must come before the file is opened for writing, which would have emptied the
    // input.
    EXPECT_EQ(readFile("x.EUI"), kWarningBlock);
}

// A read that fails is no end of the file: nothing converted from a file
// read in part is left, and a list read in part stops the run. (Reading
// the process's own memory from address 0 fails with an I/O error.)
TEST_F(DriverTest, FailedReadsAreFailuresNotEndsOfFile)
{
#ifdef _WIN32
    GTEST_SKIP() << "no /proc/self/mem to fail a read";
#endif
    if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem to fail a read";
    // The links give the unreadable memory file names with an extension, so an output, if one were
    // left, would be mem.EUI in the scratch directory, where the last check looks for it.
    std::filesystem::create_symlink("/proc/self/mem", "mem.uidl");
    std::filesystem::create_symlink("/proc/self/mem", "mem.lst");
    struct Case {
        const char *option;
        const char *name;
    } cases[] = {{"-f", "mem.uidl"}, {"-l", "mem.lst"}};
    for (const Case &c : cases) {
        RunResult run = convert({c.option, c.name});
        EXPECT_EQ(run.code, 1) << c.name;
        EXPECT_EQ(interp.result(), std::string("Unable to read file \"") + c.name + "\"");
        EXPECT_EQ(interp.errorCode(), kVozaviradavError);
    }
    EXPECT_FALSE(fileExists("mem.EUI"));
}

#ifndef _WIN32
// A pipe is no file: refused at once, as an unreadable file or a missing
// list is, instead of the open waiting for a writer that never comes.
TEST_F(DriverTest, PipesAreRefusedNotWaitedOn)
{
    // No process ever opens these pipes for writing, so a plain blocking open for reading would
    // hang the test.
    ASSERT_EQ(::mkfifo("pipe.uidl", 0600), 0);
    ASSERT_EQ(::mkfifo("pipe.lst", 0600), 0);
    RunResult run = convert({"-f", "pipe.uidl"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(interp.result(), "Unable to read file \"pipe.uidl\"");
    EXPECT_FALSE(fileExists("pipe.EUI"));
    // The two options differ here as they do for missing files: a pipe as input is an error with
    // code 1, a pipe as list is only printed and the code stays 0.
    run = convert({"-l", "pipe.lst"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "Error opening file:  pipe.lst \n\n");
}
#endif

TEST_F(DriverTest, OutputNameKeepsTheInputUpToItsLastDot)
{
    std::filesystem::create_directory("menus");
    writeFile("menus/main.uidl", kWarningBlock);
    writeFile("plain", kWarningBlock);
    // The name is kept up to and including its last dot and EUI is added: "menus/main.uidl" gives
    // "menus/main.EUI". "plain" has no dot, so nothing of it is kept and the output is just "EUI".
    EXPECT_EQ(convert({"-f", "menus/main.uidl"}).code, 0);
    EXPECT_TRUE(fileExists("menus/main.EUI"));
    EXPECT_EQ(convert({"plain"}).code, 0);
    EXPECT_TRUE(fileExists("EUI"));
}

TEST_F(DriverTest, NullEntryIsReportedAndParsingGoesOn)
{
    writeFile("a.uidl", kWarningBlock);
    // The converter is called directly because the helper takes std::string arguments, which
    // cannot hold a null pointer. The count of 4 includes the command name.
    const char *argv[] = {"vel_vozaviradav", nullptr, "-f", "a.uidl"};
    testing::internal::CaptureStdout();
    int code = uidl::uidl_convert(interp.get(), 4, argv);
    std::string output = testing::internal::GetCapturedStdout();
    // The failure of the null entry outlasts the good conversion after it: the code is 1 although
    // a.EUI is written.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(interp.result(), "File name not specified.\n");
    EXPECT_EQ(output, readFile(dataFile("banner.out")));
    EXPECT_TRUE(fileExists("a.EUI"));
}

TEST_F(DriverTest, NamesLongerThan255CharactersAreRefused)
{
    // One character over the limit of 255.
    std::string longName(256, 'n');
    RunResult run = convert({"-f", longName});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(interp.result(), "File name longer than 255 characters.\n");
    EXPECT_EQ(run.output, readFile(dataFile("banner.out")));

    // The same limit holds for a name read from a list, where it also ends in code 1.
    writeFile("menus.lst", longName + "\n");
    run = convert({"-l", "menus.lst"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(interp.result(), "File name longer than 255 characters.\n");
}

TEST_F(DriverTest, CommandChecksTheLengthOfItsOptions)
{
    Tcl_CreateCommand(interp.get(), "vel_vozaviradav", uidl::vozaviradavCmd, nullptr, nullptr);
    // 253 characters and a blank fit; one more does not.
    std::string fits(253, 'a');
    testing::internal::CaptureStdout();
    // The error here is only that no such file exists, which proves that the name passed the
    // length check and reached the converter.
    EXPECT_EQ(Tcl_Eval(interp.get(), ("vel_vozaviradav " + fits).c_str()), TCL_ERROR);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(interp.result(), "Unable to read file \"" + fits + "\"");

    // "-f" and its blank add three characters to options that just fitted, so the command refuses
    // them itself. That is why the error code starts with TCL here and not with VELKOR.
    EXPECT_EQ(Tcl_Eval(interp.get(), ("vel_vozaviradav -f " + fits).c_str()), TCL_ERROR);
    EXPECT_EQ(interp.result(), "vel_vozaviradav maximum characters exceeded");
    EXPECT_EQ(interp.errorCode(), "TCL ERROR {vel_vozaviradav maximum characters exceeded}");

    // A short command after the refused one shows that the command still converts and returns
    // TCL_OK.
    writeFile("a.uidl", kWarningBlock);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Tcl_Eval(interp.get(), "vel_vozaviradav -f a.uidl"), TCL_OK);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(fileExists("a.EUI"));
}

} // namespace
