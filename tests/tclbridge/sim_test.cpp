// sim_test.cpp --
//
//	The plug-in as the host loads it: velkor-sim runs tilde commands from
//	a macro file through libVelTclTk. The macros run in the test data
//	folder, so script paths in them are relative to it.

#include <cstdlib>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

std::string dataDir()
{
    return std::string(VELKOR_TEST_DATA) + "/tclbridge";
}

// Runs velkor-sim on one macro of tests/data/tclbridge/sim.
SimRun runSim(const char *macro, const char *options = "")
{
    std::string outPath = testing::TempDir() + "veltcl_sim_" + macro + ".out";
    std::string command = "cd '" + dataDir() + "' && VELKOR182_DIR='" + dataDir() +
                          "/install' VELKOR_SYSDIR=linux timeout 30 '" VELKOR_SIM "' " + options +
                          " --plugins '" PLUGIN_DIR "' sim/" + macro + " >'" + outPath + "' 2>&1";
    SimRun run;
    run.status = veltcl_test::runCommand(command);
    run.out = veltcl_test::readFile(outPath);
    return run;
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
    EXPECT_EQ(run.out, " *** WARNING ***\n"
                       "tcl command \"error boom\" generated a stack trace.\n"
                       "Check the VELKOR output for details.\n"
                       "tcl generated the following stack trace:\n"
                       "boom\n    while executing\n\"error boom\"\n"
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

} // namespace
