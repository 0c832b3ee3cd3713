// Tests of the simulated host's input and output: nested /inp files, data
// lines read by a handler, /out with and without append, /delete, *uilist,
// and the journal.

#include <filesystem>

#include "sim_fixture.h"

namespace {

using simtest::readFile;
using simtest::SimFixture;
using simtest::writeFile;

const std::filesystem::path kMacros = std::filesystem::path(SIMHOST_TEST_DATA) / "macros";

class InputOutput : public SimFixture {};

// Gives the first number of a parameter, or -1 when it is not defined, so a missing parameter
// fails the comparison instead of dereferencing null. Meant for numeric parameters that are not
// expected to be -1.
double number(velsim::SimHost &host, const char *name)
{
    const velsim::Parameter *parameter = host.parameters.find(name);
    return parameter ? parameter->numbers[0] : -1;
}

// outer.mac reads middle.mac, which reads sub/inner.mac (quoted name,
// extension and directory fields); inner.mac stops at /eof.
TEST_F(InputOutput, RunsNestedInputFilesInOrder)
{
    std::filesystem::current_path(kMacros);
    EXPECT_EQ(cVelSendCommand("/inp,outer,mac"), 0);
    EXPECT_EQ(number(*host, "AFTER"), 6);
    EXPECT_EQ(host->parameters.find("NEVER"), nullptr);
    // Depth 0 means that cVelSendCommand returned only after the nested files had been run and
    // closed.
    EXPECT_EQ(host->inputDepth(), 0u);
}

TEST_F(InputOutput, ReportsAMissingInputFileByName)
{
    // The quotes keep the blank in the name and are dropped from the path. The backslash that ends
    // the directory comes out as a single slash, with no second separator added.
    EXPECT_EQ(cVelSendCommand("/input,'no such',mac,somewhere\\"), 3);
    EXPECT_EQ(output(), " *** ERROR ***\n"
                        "Cannot open the input file somewhere/no such.mac: No such file or directory.\n");
    EXPECT_EQ(cVelSendCommand("A = 1"), 0);
}

TEST_F(InputOutput, StopsAFileThatReadsItselfForever)
{
    std::filesystem::current_path(kMacros);
    // DEPTH has to end exactly at kMaxInputDepth, 20 by the message, so a limit that takes hold
    // one level early or late fails the test.
    cVelSendCommand("DEPTH = 0");
    EXPECT_EQ(cVelSendCommand("/inp,recursive,mac"), 3);
    EXPECT_EQ(number(*host, "DEPTH"), velsim::SimHost::kMaxInputDepth);
    EXPECT_NE(output().find("nested more than 20 deep"), std::string::npos);
}

// readTwoLines --
//   A handler takes the lines after its command as data; they are not run.
int readTwoLines(velsim::SimHost &host, const velsim::Command &)
{
    std::string first, second;
    if (!host.readDataLine(first) || !host.readDataLine(second)) return host.report(3, "data missing");
    host.parameters.setText("DATA", first + "+" + second);
    return 0;
}

TEST_F(InputOutput, HandsDataLinesToTheCommandThatReadsThem)
{
    const velsim::CommandEntry table[] = {{"twolines", readTwoLines}};
    host->addCommands(table);
    // The first twolines takes "frobnicate" and "1 2 3", then A = 1 runs as a command. The second
    // gets "only" and meets the end of the file, so it reports an error and DATA keeps its first
    // value. runFile still returns true.
    writeFile("data.mac", "twolines\nfrobnicate\n1 2 3\nA = 1\ntwolines\nonly\n");
    ASSERT_TRUE(host->runFile("data.mac"));
    EXPECT_EQ(host->parameters.find("DATA")->texts[0], "frobnicate+1 2 3");
    EXPECT_EQ(number(*host, "A"), 1);
    EXPECT_EQ(output(), " PARAMETER A = 1\n *** ERROR ***\ndata missing\n");
}

TEST_F(InputOutput, RunsFilesOfManyLinesAsAStream)
{
    {
        std::ofstream big("big.mac");
        for (int i = 0; i < 200000; ++i) big << "N = " << i << "\n";
        // The numbered lines leave N at 199999, so 200000 is reached only if this unterminated
        // line is run too.
        big << "N = N + 1";   // the last line has no line end
    }
    cVelSendCommand("/nopr");
    EXPECT_EQ(cVelSendCommand("/inp,big,mac"), 0);
    EXPECT_EQ(number(*host, "N"), 200000);
}

TEST_F(InputOutput, CutsOverlongLinesWithAWarning)
{
    // The line is 5 + 65536 + 10 = 65551 characters long. Cut to 65536 it keeps 65531 x's after
    // "/com,", and the line ends on both sides of the searched text pin that count. The cut-off
    // rest is not taken for a line of its own, and A = 1 still runs.
    writeFile("long.mac", "/com," + std::string(velsim::FileSource::kMaxLineLength + 10, 'x') + "\nA = 1\n");
    EXPECT_EQ(cVelSendCommand("/inp,long.mac"), 2);
    std::string printed = output();
    EXPECT_NE(printed.find("Line 1 of long.mac is longer than 65536 characters"), std::string::npos);
    EXPECT_NE(printed.find("\n" + std::string(velsim::FileSource::kMaxLineLength - 5, 'x') + "\n"), std::string::npos);
    EXPECT_EQ(number(*host, "A"), 1);
}

TEST_F(InputOutput, RedirectsOutputReplacingOrAppending)
{
    struct Case {
        const char *second;
        const char *expected;
    } cases[] = {{"/out,log,txt,,append", "one\ntwo\n"}, {"/out,log,txt", "two\n"}, {"/output,'log.txt'", "two\n"}};
    for (const Case &c : cases) {
        // Opening without append empties the log, so what the previous case left there does not
        // count. The bare /out ends the redirection before the file is opened again or read.
        cVelSendCommand("/out,log,txt");
        cVelSendCommand("/com,one");
        cVelSendCommand("/out");
        cVelSendCommand(c.second);
        cVelSendCommand("/com,two");
        cVelSendCommand("/out");
        EXPECT_EQ(readFile("log.txt"), c.expected) << c.second;
    }
    EXPECT_EQ(cVelSendCommand("/out,no/such/dir/x"), 3);
}

TEST_F(InputOutput, DeletesAndListsFiles)
{
    writeFile("notes.txt", "first\nsecond\n");
    EXPECT_EQ(cVelSendCommand("*uilist,notes,txt"), 0);
    EXPECT_EQ(output(), "first\nsecond\n");
    EXPECT_EQ(cVelSendCommand("/delete,notes,txt"), 0);
    EXPECT_FALSE(std::filesystem::exists("notes.txt"));
    // A missing file is a warning (2) to /delete but an error (3) to *uilist.
    EXPECT_EQ(cVelSendCommand("/delete,notes,txt"), 2);
    EXPECT_EQ(cVelSendCommand("*uilist,notes,txt"), 3);
}

TEST_F(InputOutput, JournalsEveryLineWithCEscapes)
{
    start({.gui = false, .batch = false, .journalPath = "session.jnl"});
    writeFile("inner.mac", "B = 2\n");
    cVelSendCommand("A = 1");
    cVelSendCommand("numoff,area,5\n");
    cVelSendCommand("/com,tab\there\rback\\slash\001");
    cVelSendCommand("/inp,inner,mac");
    cVelSendCommand("~plugin,line");
    host->flush();
    // Escaping keeps each command on one journal line: the line end inside the numoff text becomes
    // \n, a backslash is doubled and the byte 1 becomes \001. Lines read from a file are journaled
    // as well, after the /inp that read them. The flush comes first because the host still has the
    // journal open.
    EXPECT_EQ(readFile("session.jnl"), "A = 1\n"
                                       "numoff,area,5\\n\n"
                                       "/com,tab\\there\\rback\\\\slash\\001\n"
                                       "/inp,inner,mac\n"
                                       "B = 2\n"
                                       "~plugin,line\n");
}

TEST_F(InputOutput, RefusesAJournalItCannotCreate)
{
    start({.gui = false, .batch = false, .journalPath = "no/such/dir/session.jnl"});
    // The host exists even without its journal; the failure shows in this flag, which the caller
    // has to ask for.
    EXPECT_TRUE(host->journalFailed());
}

} // namespace
