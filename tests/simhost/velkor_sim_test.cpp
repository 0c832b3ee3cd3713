// End-to-end tests of velkor-sim as a user runs it: input from a file or
// standard input, exit statuses, the journal, batch mode.

#include "run_sim.h"

namespace {

using simtest::runSim;

TEST(VelkorSim, RunsAMacroFileAndExitsWithZero)
{
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path / "run.mac", "A = 6*7\n/com,the answer is\n*stat,A\n");
    simtest::SimRun run = runSim("run.mac", "", scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, " PARAMETER A = 42\nthe answer is\n A                                 42                        SCALAR\n");
}

TEST(VelkorSim, ReadsStandardInputWithoutAPromptWhenPiped)
{
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = runSim("", "/prep7\nfrobnicate\n/exit\n/com,not reached\n", scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, " Entering PREP7.\n *** WARNING ***\nFROBNICATE is not a recognized command; the line is ignored.\n");
}

TEST(VelkorSim, ExitsWithTwoWhenTheInputCannotBeRead)
{
    simtest::ScratchDirectory scratch;
    EXPECT_EQ(runSim("missing.mac", "", scratch.path).status, 2);
    EXPECT_EQ(runSim(".", "", scratch.path).status, 2);   // a directory reads as an error
    EXPECT_EQ(runSim("--no-such-option", "", scratch.path).status, 2);
    EXPECT_EQ(runSim("--journal no/such/dir/j.txt", "", scratch.path).status, 2);
}

TEST(VelkorSim, JournalsTypedAndIncludedLinesInOrder)
{
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path / "part.mac", "B = 2\r\n");
    simtest::SimRun run = runSim("--journal session.jnl", "A = 1\n/inp,part,mac\n\tC = 3\n", scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(simtest::readFile(scratch.path / "session.jnl"), "A = 1\n/inp,part,mac\nB = 2\n\\tC = 3\n");
}

TEST(VelkorSim, AnswersBatchModeThroughRdinqr)
{
    simtest::ScratchDirectory scratch;
    EXPECT_EQ(runSim("--batch", "Z = RDINQR(10)\n", scratch.path).output, " PARAMETER Z = 0\n");
    EXPECT_EQ(runSim("", "Z = RDINQR(10)\n", scratch.path).output, " PARAMETER Z = 1\n");
}

} // namespace

namespace {

TEST(VelkorSim, PromptsWithTheProcessorOnATerminal)
{
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = simtest::runSimOnTerminal({}, {{200, "/prep7"}, {100, "A = 1"}}, scratch.path);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("BEGIN: /prep7\r\n Entering PREP7.\r\nPREP7: A = 1\r\n PARAMETER A = 1\r\nPREP7: "),
              std::string::npos)
        << run.output;
}

} // namespace
