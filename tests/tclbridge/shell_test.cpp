// shell_test.cpp --
//
//	The interactive shell, each case in a child process (shell_driver)
//	with its own standard input: a start-up script that closes its own
//	window, -file, a failing start-up script, and commands read from a
//	file on standard input. Needs an X display.

#include "bridge_fixture.h"
#include "child_process.h"
#include "scratch_directory.h"

namespace {

using veltcl_test::dataPath;
using veltcl_test::readFile;
using veltcl_test::runCommand;

struct ShellRun {
    int status = -1;
    std::string out;
    std::string err;
};

// runShell --
//   Runs the driver with the command text and standard input from the
//   given file, under a time limit so that a shell that never ends fails
//   the test instead of hanging it.
ShellRun runShell(const std::string &text, const std::string &input = "/dev/null")
{
    velkor_test::ScratchDirectory scratch("veltcl_shell_", false);
    std::string base = (scratch.path() / "shell").string();
    std::string command = "VELKOR182_DIR='" + dataPath("install") +
                          "' VELKOR_SYSDIR=linux HOME='" + scratch.path().string() +
                          "' timeout 30 '" SHELL_DRIVER "' '" + text + "' <'" + input +
                          "' >'" + base + ".out' 2>'" + base + ".err'";
    ShellRun run;
    run.status = runCommand(command);
    run.out = readFile(base + ".out");
    run.err = readFile(base + ".err");
    return run;
}

const char kCleanEnd[] = "shell returned: interpreter none, main windows 0\n";

class ShellTest : public testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_DISPLAY(); }
};

TEST_F(ShellTest, StartupScriptGetsTheWordsAndClosesItsWindow)
{
    // Standard input is a regular file, so the script alone decides.
    ShellRun run = runShell("~tk," + dataPath("shell/closes.tcl") + " alpha beta",
                            dataPath("shell/commands.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("argv=<alpha beta> argc=2 script=closes.tcl interactive=0\n") +
                           kCleanEnd);
}

TEST_F(ShellTest, FileOptionNamesTheStartupScript)
{
    for (const char *option : {"-f", "-file"}) {
        ShellRun run = runShell(std::string("~tk,") + option + " " + dataPath("shell/closes.tcl") +
                                " x", dataPath("shell/commands.txt"));
        EXPECT_EQ(run.out, std::string("argv=<x> argc=1 script=closes.tcl interactive=0\n") +
                               kCleanEnd)
            << option;
    }
}

TEST_F(ShellTest, FailingStartupScriptShowsTheTraceAndLeavesNothing)
{
    ShellRun run = runShell("~tk," + dataPath("shell/fails.tcl"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.rfind("Error in startup script: startup went wrong\n    while executing", 0),
              0u)
        << run.err;
    EXPECT_EQ(run.out, kCleanEnd);
}

TEST_F(ShellTest, StartupScriptEndingInExitIsNoError)
{
    ShellRun run = runShell("~tk," + dataPath("shell/exits.tcl"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("before exit\n") + kCleanEnd);
}

TEST_F(ShellTest, CommandsFromStandardInput)
{
    ShellRun run = runShell("~tk,", dataPath("shell/commands.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    // Not a terminal: no prompts, results only of failed commands.
    EXPECT_EQ(run.out, std::string("sum 3\noops\nlines 2\n") + kCleanEnd);
}

TEST_F(ShellTest, IncompleteCommandAtTheEndOfInputIsDropped)
{
    ShellRun run = runShell("~tk,", dataPath("shell/partial.txt"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("before the open brace\n") + kCleanEnd);
}

} // namespace
