// Tests of velkor-sim where its output cannot be written or would destroy
// its input: a full device or file system under standard output, an /out
// file or the journal, a closed standard output, a journal or /out file
// that is the file being run, and folders named as input files.

#include <filesystem>

#include "run_sim.h"

namespace {

namespace fs = std::filesystem;
using simtest::runSim;

size_t occurrences(const std::string &text, const std::string &piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

struct WriteFailure {
    const char *name;
    const char *arguments;
    const char *input;
    const char *report;       // the one report of the failure
    bool onStandardError;     // where the report is
    const char *after;        // output that must still arrive after the report ("" for none)
};

const WriteFailure kWriteFailures[] = {
    {"OutFileOnAFullDevice", "", "/out,/dev/full\n/com,lost\n/com,after\n",
     " *** ERROR ***\nCannot write the output file /dev/full: No space left on device. "
     "The output goes to standard output again.\n",
     false, "after\n"},
    {"JournalOnAFullDevice", "--journal /dev/full", "/com,one\n/com,two\n",
     " *** ERROR ***\nCannot write the journal file /dev/full: No space left on device. The journal ends here.\n",
     false, "two\n"},
    {"StandardOutputOnAFullDevice", ">/dev/full", "/com,one\n/com,two\n",
     " *** ERROR ***\nCannot write the standard output: No space left on device.\n", true, ""},
    {"ClosedStandardOutput", ">&-", "/com,one\n/com,two\n",
     " *** ERROR ***\nCannot write the standard output: Bad file descriptor.\n", true, ""},
};

class LostOutput : public ::testing::TestWithParam<WriteFailure> {};

// Every failure is reported once and the run ends with status 3.
TEST_P(LostOutput, IsReportedOnceAndFailsTheRun)
{
    const WriteFailure &c = GetParam();
    simtest::ScratchDirectory scratch;
    simtest::SimRun run = runSim(c.arguments, c.input, scratch.path());
    EXPECT_EQ(run.status, 3);
    const std::string &reported = c.onStandardError ? run.errors : run.output;
    EXPECT_EQ(occurrences(reported, c.report), 1u) << reported;
    size_t at = reported.find(c.report);
    if (*c.after != '\0' && at != std::string::npos) {
        EXPECT_NE(reported.find(c.after, at), std::string::npos) << reported;
    }
}

INSTANTIATE_TEST_SUITE_P(VelkorSim, LostOutput, ::testing::ValuesIn(kWriteFailures),
                         [](const ::testing::TestParamInfo<WriteFailure> &info) { return info.param.name; });

// A file system that fills up half way: the journal or the /out file is
// cut, the failure reported once, and the output after it reaches standard
// output. The small file system is a tmpfs in a mount namespace of the
// test's own.
TEST(VelkorSim, ReportsAFileSystemThatFillsUp)
{
    simtest::ScratchDirectory scratch;
    fs::create_directory(scratch.path() / "full");
    std::string mount = "unshare -rm sh -c 'mount -t tmpfs -o size=16k none full && exec \"$0\" \"$@\"' ";
    std::string probe = "cd '" + scratch.path().string() + "' && " + mount + "true 2>/dev/null";
    if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "cannot mount a small tmpfs here (unshare -rm)";

    std::string filler;
    for (int i = 0; i < 2000; ++i) filler += "/com,line " + std::to_string(i) + " of the filler text\n";
    struct Case {
        const char *arguments;
        std::string macro;
        const char *report;
    } cases[] = {
        {"--journal full/journal.txt", filler + "/com,done\n",
         " *** ERROR ***\nCannot write the journal file full/journal.txt: No space left on device. "
         "The journal ends here.\n"},
        {"", "/out,full/log,txt\n" + filler + "/out\n/com,done\n",
         " *** ERROR ***\nCannot write the output file full/log.txt: No space left on device. "
         "The output goes to standard output again.\n"},
    };
    for (const Case &c : cases) {
        simtest::writeFile(scratch.path() / "fill.mac", c.macro);
        std::string command = "cd '" + scratch.path().string() + "' && " + mount + "'" VELKOR_SIM "' " +
                              c.arguments + " fill.mac > out.txt 2>&1; echo $? > status.txt";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(simtest::readFile(scratch.path() / "status.txt"), "3\n") << c.report;
        std::string output = simtest::readFile(scratch.path() / "out.txt");
        EXPECT_EQ(occurrences(output, c.report), 1u) << c.report;
        EXPECT_NE(output.find("line 1999 of the filler text\ndone\n"), std::string::npos) << c.report;
    }
}

struct OwnInput {
    const char *name;
    const char *arguments;
    const char *macro;      // run.mac and standard input
    const char *input;      // the file that must stay as it was
    int status;
    const char *report;
};

const OwnInput kOwnInputs[] = {
    {"JournalIsTheInputFile", "--journal run.mac run.mac", "/com,hello\n", "run.mac", 2,
     " *** ERROR ***\nCannot open the journal file run.mac: it is an input file being read.\n"},
    {"JournalIsStandardInput", "--journal .stdin", "/com,hello\n", ".stdin", 2,
     " *** ERROR ***\nCannot open the journal file .stdin: it is an input file being read.\n"},
    {"OutFileIsTheInputFile", "run.mac", "/out,run,mac\n/com,hello\n", "run.mac", 0,
     " *** ERROR ***\nCannot open the output file run.mac: it is an input file being read.\nhello\n"},
    {"OutFileAppendsToTheInputFile", "run.mac", "/out,run,mac,,append\n/com,hello\n", "run.mac", 0,
     " *** ERROR ***\nCannot open the output file run.mac: it is an input file being read.\nhello\n"},
    {"OutFileIsAnOuterInputFile", "run.mac", "/inp,inner,mac\n", "run.mac", 0,
     " *** ERROR ***\nCannot open the output file run.mac: it is an input file being read.\n"},
};

class WritingOverTheInput : public ::testing::TestWithParam<OwnInput> {};

// The file being run is refused as a journal or /out file before anything
// is written to it, and the output goes on where it was.
TEST_P(WritingOverTheInput, IsRefusedAndLeavesTheFile)
{
    const OwnInput &c = GetParam();
    simtest::ScratchDirectory scratch;
    simtest::writeFile(scratch.path() / "run.mac", c.macro);
    simtest::writeFile(scratch.path() / "inner.mac", "/out,run,mac\n");
    simtest::SimRun run = runSim(c.arguments, c.macro, scratch.path());
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.report), std::string::npos) << run.output;
    EXPECT_EQ(simtest::readFile(scratch.path() / c.input), c.macro);
}

INSTANTIATE_TEST_SUITE_P(VelkorSim, WritingOverTheInput, ::testing::ValuesIn(kOwnInputs),
                         [](const ::testing::TestParamInfo<OwnInput> &info) { return info.param.name; });

// A folder named as a file is refused as a missing file is.
TEST(VelkorSim, RefusesAFolderAsAnInputFile)
{
    simtest::ScratchDirectory scratch;
    fs::create_directory(scratch.path() / "install");
    simtest::SimRun run = runSim("", "/inp,install\n*uilist,install\n/com,goes on\n", scratch.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, " *** ERROR ***\nCannot open the input file install: Is a directory.\n"
                          " *** ERROR ***\nCannot open the file install: Is a directory.\n"
                          "goes on\n");
    EXPECT_EQ(runSim("install", "", scratch.path()).status, 2);
}

} // namespace
