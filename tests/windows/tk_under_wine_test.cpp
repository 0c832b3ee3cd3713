// tk_under_wine_test.cpp --
//
//	The Windows-only paths of libVelTclTk, in velkor-sim.exe under Wine
//	with an X display for Wine's windows (scripts/test-windows starts a
//	private one and names it in VELKOR_WINE_DISPLAY): embedded Tk serviced
//	from the host's loop, the interactive shell on Tk's console channels,
//	and picking with the host's window messages and key events handed to
//	Tk's window procedure. The macros and the output they must give are
//	the ones the Linux tests run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"
#include "text_file.h"

namespace fs = std::filesystem;

namespace {

struct TkCase {
    const char *name;
    const char *directory;   // under the test data, where the macro runs
    const char *macro;
    const char *options;
    const char *input;       // the shell's standard input, under the test data
    const char *expected;    // the output, or the file under the test data that holds it
    bool expectedInFile;
};

const TkCase kTkCases[] = {
    {"EmbeddedTkIsServicedFromTheHostLoop", "tclbridge", "sim/embedded_tk.mac", "--gui", nullptr,
     "next\nfired\n", false},
    {"ShellRunsItsStartupScriptAndReturns", "tclbridge", "sim/shell.mac", "", nullptr,
     "argv=<one> argc=1 script=closes.tcl interactive=0\nafter 0\n", false},
    {"ShellReadsCommandsFromStandardInput", "tclbridge", "sim/shell_stdin.mac", "",
     "tclbridge/shell/commands.txt", "sum 3\noops\nlines 2\nthe host goes on\n", false},
    {"PicksPointerMessagesAndKeysReachTheScripts", "tclpicking", "picking.mac", "--gui", nullptr,
     "tclpicking/picking.out", true},
};

void PrintTo(const TkCase &tkCase, std::ostream *out) { *out << tkCase.name; }

class TkUnderWine : public ::testing::TestWithParam<TkCase> {
protected:
    void SetUp() override
    {
        if (std::getenv("VELKOR_WINE_DISPLAY") == nullptr)
            GTEST_SKIP() << "no display for Wine (VELKOR_WINE_DISPLAY unset; scripts/test-windows sets it)";
        scratch_ = fs::temp_directory_path() / ("tk under wine " + std::string(GetParam().name));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override
    {
        if (!HasFailure() && !scratch_.empty()) fs::remove_all(scratch_);
    }

    fs::path scratch_;
};

TEST_P(TkUnderWine, GivesTheOutputOfTheLinuxRun)
{
    const TkCase &tkCase = GetParam();
    fs::path data = fs::absolute(VELKOR_TEST_DATA);
    fs::path previous = fs::current_path();
    fs::current_path(data / tkCase.directory);
    ::_putenv_s("VELKOR182_DIR", (data / "tclbridge/install").make_preferred().string().c_str());
    ::_putenv_s("VELKOR_SYSDIR", "winx64");
    ::_putenv_s("HOME", scratch_.string().c_str());   // no start-up file of the user's
    fs::path output = scratch_ / "output.txt";
    fs::path input = tkCase.input ? data / tkCase.input : fs::path("NUL");
    std::string command = "\"" + fs::absolute(VELKOR_SIM_PATH).make_preferred().string() + "\" " + tkCase.options +
                          " " + tkCase.macro + " < \"" + input.make_preferred().string() + "\" > \"" +
                          output.make_preferred().string() + "\"";
    int status = platform::runCommandLine(command);
    fs::current_path(previous);

    EXPECT_EQ(status, 0);
    std::string expected = tkCase.expectedInFile ? readFile(data / tkCase.expected) : tkCase.expected;
    EXPECT_EQ(readFile(output), expected);
}

INSTANTIATE_TEST_SUITE_P(Wine, TkUnderWine, ::testing::ValuesIn(kTkCases),
                         [](const ::testing::TestParamInfo<TkCase> &info) { return info.param.name; });

} // namespace
