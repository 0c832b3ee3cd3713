// End-to-end tests of velkor-sim as a user runs it: input from a file or
// standard input, exit statuses, the journal, batch mode.

#include "run_sim.h"

namespace {

using simtest::runSim;

// Runs the velkor-sim program in a scratch directory of its own for each test and compares its
// exit status, its output and the files it writes. Most runs go through runSim, which feeds the
// given text as standard input and drops standard error, so messages checked that way must be on
// standard output. Files a macro or option names are relative to the scratch directory and must be
// written before the run.
TEST(VelkorSim, RunsAMacroFileAndExitsWithZero)
{
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path() / "run.mac", "A = 6*7\n/com,the answer is\n*stat,A\n");
    simtest::SimRun run = runSim("run.mac", "", scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, " PARAMETER A = 42\nthe answer is\n A                                 42                        SCALAR\n");
}

TEST(VelkorSim, ReadsStandardInputWithoutAPromptWhenPiped)
{
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = runSim("", "/prep7\nfrobnicate\n/exit\n/com,not reached\n", scratch.path());
    // A warning from a command does not change the exit status, and /exit ends the run before the
    // rest of the input is read.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, " Entering PREP7.\n *** WARNING ***\nFROBNICATE is not a recognized command; the line is ignored.\n");
}

TEST(VelkorSim, VersionIsTheProjectVersion)
{
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = runSim("--version", "", scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "velkor-sim " VELKOR_VERSION "\n");
    // Asking for the version together with an input file is refused as a usage error.
    EXPECT_EQ(runSim("--version run.mac", "", scratch.path()).status, 2);
}

TEST(VelkorSim, ExitsWithTwoWhenTheInputCannotBeRead)
{
    simtest::ScratchDirectory scratch;
    EXPECT_EQ(runSim("missing.mac", "", scratch.path()).status, 2);
    EXPECT_EQ(runSim(".", "", scratch.path()).status, 2);   // a directory reads as an error
    EXPECT_EQ(runSim("--no-such-option", "", scratch.path()).status, 2);
    EXPECT_EQ(runSim("--journal no/such/dir/j.txt", "", scratch.path()).status, 2);
}

TEST(VelkorSim, JournalsTypedAndIncludedLinesInOrder)
{
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path() / "part.mac", "B = 2\r\n");
    simtest::SimRun run = runSim("--journal session.jnl", "A = 1\n/inp,part,mac\n\tC = 3\n", scratch.path());
    EXPECT_EQ(run.status, 0);
    // The line of the included file follows the /inp that read it. Its carriage return is dropped,
    // and the tab before C is written as a backslash and a t.
    EXPECT_EQ(simtest::readFile(scratch.path() / "session.jnl"), "A = 1\n/inp,part,mac\nB = 2\n\\tC = 3\n");
}

TEST(VelkorSim, AnswersBatchModeThroughRdinqr)
{
    simtest::ScratchDirectory scratch;
    EXPECT_EQ(runSim("--batch", "Z = RDINQR(10)\n", scratch.path()).output, " PARAMETER Z = 0\n");
    // Without --batch the answer is 1 even though the input is piped, so the option decides and
    // not the kind of input.
    EXPECT_EQ(runSim("", "Z = RDINQR(10)\n", scratch.path()).output, " PARAMETER Z = 1\n");
}

} // namespace

namespace {

TEST(VelkorSim, PromptsWithTheProcessorOnATerminal)
{
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = simtest::runSimOnTerminal({}, {{200, "/prep7"}, {100, "A = 1"}}, scratch.path());
    EXPECT_EQ(run.status, 0);
    // The terminal echoes the typed lines and turns each newline into a carriage return and
    // newline. The prompt changes from BEGIN to PREP7 once the command has run.
    EXPECT_NE(run.output.find("BEGIN: /prep7\r\n Entering PREP7.\r\nPREP7: A = 1\r\n PARAMETER A = 1\r\nPREP7: "),
              std::string::npos)
        << run.output;
}

} // namespace

namespace {

// A short macro can ask for more memory than the machine has: that command
// fails and the session goes on. (AddressSanitizer needs more address
// space than the limit leaves, so the test runs in the plain build only.)
TEST(VelkorSim, CommandAskingForTooMuchMemoryFailsAlone)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits do not combine with AddressSanitizer";
#else
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path() / "big.mac", "*dim,WIDE,CHAR,100000000\n/com,still here\n");
    // The limit is in units of 1024 bytes and holds only inside the parentheses. The exit status
    // goes to a file because the shell itself returns that of the final echo.
    std::string command = "cd '" + scratch.path().string() + "' && (ulimit -v 1000000; '" VELKOR_SIM
                          "' big.mac > out.txt 2>&1; echo $? > status.txt)";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(simtest::readFile(scratch.path() / "status.txt"), "0\n");
    std::string output = simtest::readFile(scratch.path() / "out.txt");
    EXPECT_NE(output.find(" *** ERROR ***\nNot enough memory for the command *dim,WIDE,CHAR,100000000.\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("still here\n"), std::string::npos);
#endif
}

} // namespace
