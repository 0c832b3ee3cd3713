// sim_test.cpp --
//
//	The plug-in as the host loads it: velkor-sim runs tilde commands from
//	a macro file through libVelTclTk. The macros run in the test data
//	folder, so script paths in them are relative to it.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "child_process.h"
#include "scratch_directory.h"

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

std::string dataDir()
{
    return std::string(VELKOR_TEST_DATA) + "/tclbridge";
}

// simCommand --
//   The command line of velkor-sim with the plug-ins, under a time limit,
//   so that a run that never ends fails instead of hanging the test.
std::string simCommand(const char *options = "")
{
    return std::string("timeout 30 '" VELKOR_SIM "' ") + options + " --plugins '" PLUGIN_DIR "'";
}

// runLine --
//   Runs a shell command line in the test data folder with the test
//   installation in the environment; standard output and error together
//   are the run's output.
SimRun runLine(const std::string &line)
{
    velkor_test::ScratchDirectory scratch("veltcl_sim_", false);
    std::string outPath = (scratch.path() / "out.txt").string();
    std::string command = "cd '" + dataDir() + "' && export VELKOR182_DIR='" + dataDir() +
                          "/install' VELKOR_SYSDIR=linux && " + line + " >'" + outPath + "' 2>&1";
    SimRun run;
    run.status = veltcl_test::runCommand(command);
    run.out = veltcl_test::readFile(outPath);
    return run;
}

// failureReport --
//   What the host shows of a failed Tcl command: the warning naming it and
//   the stack trace.
std::string failureReport(const std::string &command, const std::string &trace)
{
    return " *** WARNING ***\ntcl command \"" + command +
           "\" generated a stack trace.\nCheck the VELKOR output for details.\n"
           "tcl generated the following stack trace:\n" +
           trace + "\n";
}

// runSim --
//   Runs velkor-sim on one macro of tests/data/tclbridge/sim.
SimRun runSim(const char *macro, const char *options = "")
{
    return runLine(simCommand(options) + " sim/" + macro);
}

TEST(VelkorSim, VariablesLiveFromOneTclCommandToTheNext)
{
    SimRun run = runSim("set_puts.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "5\n");
}

TEST(VelkorSim, OutputWithoutLineEndIsWrittenAtExit)
{
    SimRun run = runSim("partial_line.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "hi");
}

TEST(VelkorSim, ScriptFileRunsWithItsArguments)
{
    SimRun run = runSim("tclfile.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "argc=2 argv=< x y>\nargc=0 argv=<>\n");
}

TEST(VelkorSim, FailureIsAWarningWithTheStackTrace)
{
    SimRun run = runSim("failure.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, failureReport("error boom", "boom\n    while executing\n\"error boom\"") +
                           "kept 1\n"
                           "fresh 0\n");
}

TEST(VelkorSim, EmbeddedTkLivesInTheHostsLoop)
{
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    SimRun run = runSim("embedded_tk.mac", "--gui");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "next\nfired\n");
}

TEST(VelkorSim, ShellHandsTheHostItsPromptBack)
{
    // Without the GUI ~tk runs the shell; its interpreter is gone after it.
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    SimRun run = runSim("shell.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "argv=<one> argc=1 script=closes.tcl interactive=0\nafter 0\n");
}

TEST(VelkorSim, FailureReportsPrintTheirOwnTrace)
{
    // A file that cannot be read logs no trace of its own: the last
    // failure's must not stand in for it, and a fresh interpreter's is
    // not empty.
    const char unreadable[] = "couldn't read file \"nosuch.tcl\": no such file or directory";
    SimRun run = runSim("own_trace.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, failureReport("error old", "old\n    while executing\n\"error old\"") +
                           failureReport("nosuch.tcl a b", unreadable) +
                           failureReport("nosuch.tcl", unreadable));

    // The same for the menu system's missing start-up script.
    run = runLine("VELKOR182_DIR=sim " + simCommand() + " sim/eui.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, " *** WARNING ***\n"
                       "The VELKOR duriz initialization generated a stack trace.\n"
                       "Check the VELKOR output for details.\n"
                       "duriz generated the following stack trace:\n"
                       "couldn't read file \"sim/gui/scripts/velkor.tcl\": no such file or directory\n"
                       "next 0\n");
}

TEST(VelkorSim, ExitInAnEventHandlerEndsTheWaitAndTheInterpreter)
{
    // Directly, and through a host command nested in the handler; the host
    // reads its next lines either way.
    SimRun run = runSim("exit_in_event.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "next 0\nafter the nested exit 0\n");
}

TEST(VelkorSim, ExitThroughTheResultCallbackShutsDownAtOnce)
{
    // Left alive with the exit's mark set, the interpreter would later
    // swallow the report of an unrelated error.
    SimRun run = runSim("exit_through_eval.mac");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, " EVAL: \n"
                       " *** WARNING ***\n"
                       "*EVAL: no script interpreter is registered with the host.\n" +
                           failureReport("error boom", "boom\n    while executing\n\"error boom\""));
}

// How the host's input reaches velkor-sim: the file itself, or a pipe.
struct InputKind {
    const char *name;
    std::string (*commandLine)(const std::string &sim, const std::string &input);
};

void PrintTo(const InputKind &kind, std::ostream *out)
{
    *out << kind.name;
}

class ShellInput : public testing::TestWithParam<InputKind> {
};

TEST_P(ShellInput, HostReadsTheLinesTheShellLeft)
{
    // The shell reads its commands from the host's standard input; the
    // host must go on with the very next line, though Tcl reads ahead.
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    velkor_test::ScratchDirectory scratch("veltcl_shell_input_", false);
    std::string inputPath = (scratch.path() / "input.txt").string();
    std::string expected = "in-shell\n";
    {
        std::ofstream input(inputPath);
        input << "~tk\nputs in-shell\ndestroy .\n";
        for (int line = 1; line <= 400; ++line) {
            input << "/com,host line " << line << "\n";
            expected += "host line " + std::to_string(line) + "\n";
        }
    }
    std::string sim = "HOME='" + scratch.path().string() + "' " + simCommand();
    SimRun run = runLine(GetParam().commandLine(sim, inputPath));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
}

const InputKind kInputKinds[] = {
    {"File", [](const std::string &sim, const std::string &input) { return sim + " <'" + input + "'"; }},
    {"Pipe",
     [](const std::string &sim, const std::string &input) { return "cat '" + input + "' | " + sim; }},
};

INSTANTIATE_TEST_SUITE_P(VelkorSim, ShellInput, testing::ValuesIn(kInputKinds),
                         [](const testing::TestParamInfo<InputKind> &info) {
                             return std::string(info.param.name);
                         });

TEST(VelkorSim, ShellOnANullDeviceIsNotInteractive)
{
    // /dev/null is a character device but no terminal: no prompt, and its
    // end of input must not end the host. The start-up file closes the
    // shell's window.
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    SimRun run = runLine("HOME=shellhome " + simCommand() + " sim/shell_stdin.mac </dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "interactive=0\nthe host goes on\n");
}

} // namespace
