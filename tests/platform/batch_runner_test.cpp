// batch_runner_test.cpp -- the POSIX runner of launcher batch files: set
// lines, quoting, PATH lookup, redirection, exit status, and that no word
// ever reaches a shell; and that new files never write through a link.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh working directory of its own.
class BatchRunner : public ::testing::Test {
protected:
    // Writes small batch files, runs them through the platform functions and compares the
    // redirected output of a helper program. The helper prints each argument as "arg=", then the
    // variables that ECHO_ENV names between colons, and exits with ECHO_EXIT. SetUp clears both
    // variables because a test may set them in this process, where they would reach the next
    // test's commands.
    void SetUp() override
    {
        ::unsetenv("ECHO_ENV");
        ::unsetenv("ECHO_EXIT");
    }

    static void write(const std::string &name, const std::string &text)
    {
        std::ofstream(name) << text;
    }
    static std::string read(const std::string &name)
    {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // windowsStyle --
    //   The path as a batch file on Windows would write it.
    static std::string windowsStyle(std::string path)
    {
        for (char &c : path)
            if (c == '/') c = '\\';
        return path;
    }

    velkor_test::ScratchDirectory scratch_{"batch_runner_"};
    // This refers into scratch_, which must stay declared above it, since members are initialised
    // in order of declaration.
    const fs::path &directory_ = scratch_.path();
    const std::string program_ = ECHO_ARGS_PATH;
};

TEST_F(BatchRunner, SetLinesReachTheCommandAndOutputIsRedirected)
{
    // The space after "there" belongs to the value, and EMPTY is set to nothing rather than left
    // unset. Blank lines, with or without a carriage return, are skipped.
    write("run.bat", "set ECHO_ENV=GREETING:EMPTY\nset GREETING=hello there \n\nset EMPTY=\n"
                     "\r\n   \n\"" + program_ + "\" one > out.txt\n");
    int status = platform::runBatchFile("run.bat");
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read("out.txt"), "arg=one\nGREETING=hello there \nEMPTY=\n");
}

TEST_F(BatchRunner, QuotedAndBareWordsBecomeArguments)
{
    // Quotes inside a word join its parts, so x"y z"w becomes "xy zw", and an empty pair still
    // counts as an argument.
    write("run.bat", "\"" + program_ + "\" \"two words\" bare \"\" x\"y z\"w\t last>out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"), "arg=two words\narg=bare\narg=\narg=xy zw\narg=last\n");
}

TEST_F(BatchRunner, BackslashesBeforeQuotesAsAWindowsProgramReadsThem)
{
    // Backslashes are special only before a quote: two before the closing quote give one, one
    // before a quote makes it literal, and the two after c both stay.
    write("run.bat", "\"" + program_ + "\" \"d:\\parts\\\\\" a\\b \\\"q\\\" c\\\\ > out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"), "arg=d:\\parts\\\narg=a\\b\narg=\"q\"\narg=c\\\\\n");
}

TEST_F(BatchRunner, QuotedSetLinesAndDoubledPercentsAsTheInterpreterReadsThem)
{
    // In the quoted form the value ends at the last quote, so C keeps its inner quote and loses "
    // after". D has no equals sign and sets nothing.
    write("run.bat", "set ECHO_ENV=A:B:C:D\nset \"A=R&D|x<y>z^w\"\nset B=50%% off\n"
                     "set \"C=q\"uote\" after\nset \"D\n\"" + program_ + "\" > out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"), "A=R&D|x<y>z^w\nB=50% off\nC=q\"uote\nD=(unset)\n");
}

TEST_F(BatchRunner, QuotedValueEndingInABackslashStaysOneArgument)
{
    // Unless the doubled backslash is halved, the closing quote would be taken as literal and the
    // following words would run into the same argument.
    write("run.bat", "\"" + program_ + "\" -sdrc \"C:\\ideas\\\\\" -model \"model\" "
                     "-PATH:\"c:\\my parts\\\\\" > out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"),
              "arg=-sdrc\narg=C:\\ideas\\\narg=-model\narg=model\narg=-PATH:c:\\my parts\\\n");
}

TEST_F(BatchRunner, ShellSyntaxInWordsStaysLiteral)
{
    write("run.bat", "\"" + program_ + "\" a;b && touch pwned | x `id` $(id) > out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"),
              "arg=a;b\narg=&&\narg=touch\narg=pwned\narg=|\narg=x\narg=`id`\narg=$(id)\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(BatchRunner, ProgramWithBackslashesAndThroughThePathOfTheFile)
{
    fs::create_directory("tools");
    fs::copy_file(program_, "tools/translator");
    std::string tools = windowsStyle((directory_ / "tools").string());
    // The search must get past a folder without the program and an empty entry, and accept a
    // trailing backslash. The second line names the program by its full path instead.
    write("run.bat", "\nset PATH=C:\\Windows;;" + tools + "\\;\n\ntranslator found > a.txt\n"
                     "\"" + tools + "\\translator\" direct > b.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("a.txt"), "arg=found\n");
    EXPECT_EQ(read("b.txt"), "arg=direct\n");
}

TEST_F(BatchRunner, ExitStatusComesBackAsWaitStatus)
{
    struct Case {
        std::string text;
        int status;
    };
    // The exit code sits in the high byte of a wait status: 3 becomes 768 and 1 becomes 256. A
    // program that is not found gives 127, and a redirection without a file name gives 1.
    const Case cases[] = {
        {"set ECHO_EXIT=3\n\"" + program_ + "\"\n", 3 << 8},
        {"set ECHO_EXIT=1\n\"" + program_ + "\"\n", 256},
        {"no_such_program_here x > empty.txt\n", 127 << 8},
        {"\"" + program_ + "\" x >\n", 1 << 8},
        {"set ONLY=1\n", 0},
    };
    for (const Case &c : cases) {
        write("run.bat", c.text);
        EXPECT_EQ(platform::runBatchFile("run.bat"), c.status) << c.text;
    }
    EXPECT_EQ(platform::runBatchFile("missing.bat"), -1);
    // As the command interpreter, the runner opens the output first.
    EXPECT_EQ(read("empty.txt"), "");
    EXPECT_TRUE(fs::exists("empty.txt"));
}

TEST_F(BatchRunner, CommandLineRunsWithTheInheritedEnvironment)
{
    ::setenv("ECHO_ENV", "ECHO_EXIT", 1);
    ::setenv("ECHO_EXIT", "2", 1);
    // No set lines are involved here, so the helper can learn ECHO_EXIT only from this process's
    // environment.
    int status = platform::runCommandLine("\"" + program_ + "\" probe > probe.txt");
    EXPECT_EQ(status, 2 << 8);
    EXPECT_EQ(read("probe.txt"), "arg=probe\nECHO_EXIT=2\n");
}

TEST_F(BatchRunner, ShortPathIsThePathOnPosix)
{
    std::string shortPath = "unchanged";
    EXPECT_TRUE(platform::shortPathName("c:\\work\\cad\\", shortPath));
    EXPECT_EQ(shortPath, "c:\\work\\cad\\");
}

TEST_F(BatchRunner, NewFilesReplaceLinksAndLeaveSpecialFilesAlone)
{
    fs::create_directory("outside");
    write("outside/target.txt", "mine\n");
    fs::create_symlink("outside/target.txt", "link.bat");
    // A hard link shares its contents with the target, so writing in place would change target.txt
    // even though no symbolic link is involved.
    fs::create_hard_link("outside/target.txt", "hard.bat");
    for (const char *name : {"link.bat", "hard.bat"}) {
        EXPECT_EQ(platform::writeNewFile(name, "set A=1\n"), platform::NewFile::written) << name;
        EXPECT_FALSE(fs::is_symlink(name)) << name;
        EXPECT_EQ(read(name), "set A=1\n") << name;
    }
    EXPECT_EQ(read("outside/target.txt"), "mine\n");
    // A pipe is refused and left in place, whereas the links above are replaced.
    ASSERT_EQ(::mkfifo("fifo.bat", 0600), 0);
    EXPECT_EQ(platform::writeNewFile("fifo.bat", "x"), platform::NewFile::nameTaken);
    EXPECT_TRUE(fs::is_fifo("fifo.bat"));
}

TEST_F(BatchRunner, WorkingDirectoryAndFiles)
{
    std::string directory;
    ASSERT_TRUE(platform::currentDirectory(directory));
    EXPECT_EQ(fs::path(directory), fs::current_path());
    write("a.txt", "x");
    // The backslash before a.txt must be read as a separator on POSIX too.
    EXPECT_TRUE(platform::fileExists(directory + "\\a.txt"));
    EXPECT_TRUE(platform::removeFile("a.txt"));
    EXPECT_FALSE(platform::fileExists("a.txt"));
    EXPECT_FALSE(platform::removeFile("a.txt"));
}

} // namespace
