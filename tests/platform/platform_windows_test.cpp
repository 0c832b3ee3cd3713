// platform_windows_test.cpp -- the platform layer on Windows: batch files
// and command lines run by the command interpreter through system(), with
// set lines, quoted program paths with blanks, arguments, redirection and
// exit codes; the short form of a path; the working directory and files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh working directory of its own, below one whose
// name holds a blank; echo_args is copied into a directory with a blank.
class WindowsPlatform : public ::testing::Test {
protected:
    // Tests start echo_args through program_ and steer it with ECHO_ENV and ECHO_EXIT. _putenv_s
    // with an empty value removes a variable, so nothing set by an earlier test reaches the next
    // one; with both gone echo_args prints just its arguments and exits with 0.
    void SetUp() override
    {
        fs::create_directories(directory_ / "my tools");
        program_ = fs::absolute(directory_ / "my tools" / "echo args.exe").make_preferred().string();
        fs::copy_file(fs::absolute(ECHO_ARGS_PATH), program_);
        ::_putenv_s("ECHO_ENV", "");
        ::_putenv_s("ECHO_EXIT", "");
    }

    // The temporary stream closes at the end of the statement, so the text is written out before
    // the interpreter opens the file.
    static void write(const std::string &name, const std::string &text) { std::ofstream(name) << text; }
    static std::string read(const std::string &name)
    {
        std::ifstream in(name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    velkor_test::ScratchDirectory scratch_{"platform "};
    // Refers into scratch_ and so has to be declared after it: members are initialised in order of
    // declaration.
    const fs::path &directory_ = scratch_.path();
    std::string program_;
};

TEST_F(WindowsPlatform, BatchFileSetsTheEnvironmentAndRedirects)
{
    write("run.bat", "\nset ECHO_ENV=GREETING:PATH\nset GREETING=hello there\nset PATH=C:\\nowhere;%PATH%\n\n\"" +
                         program_ + "\" one \"two words\" -PATH:c:\\x\\ > out.txt");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    std::string out = read("out.txt");
    EXPECT_EQ(out.substr(0, out.find("PATH=")),
              "arg=one\narg=two words\narg=-PATH:c:\\x\\\nGREETING=hello there\n");
    EXPECT_EQ(out.find("PATH=C:\\nowhere;"), out.find("PATH="));
    // The batch file's variables stay in its own interpreter.
    EXPECT_EQ(std::getenv("GREETING"), nullptr);
}

TEST_F(WindowsPlatform, ExitCodesComeBackAsTheProgramGaveThem)
{
    write("run.bat", "set ECHO_EXIT=3\n\"" + program_ + "\"\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 3);
    ::_putenv_s("ECHO_EXIT", "255");
    // The ECHO_EXIT=3 of run.bat ended with its interpreter, so the 255 goes into this process's
    // own environment, which the command inherits.
    EXPECT_EQ(platform::runCommandLine("\"" + program_ + "\" > out.txt"), 255);
    EXPECT_EQ(read("out.txt"), "");
}

TEST_F(WindowsPlatform, CommandLineRedirectsIntoTheWorkingDirectory)
{
    // The line starts with a quote and holds more of them, the case in which cmd /c strips the
    // first and the last quote; the program path and "b c" must still arrive whole.
    EXPECT_EQ(platform::runCommandLine("\"" + program_ + "\" a \"b c\" > probe.txt"), 0);
    EXPECT_EQ(read("probe.txt"), "arg=a\narg=b c\n");
}

TEST_F(WindowsPlatform, QuotedSetLinesAndDoubledPercentsKeepTheirValues)
{
    // The quotes around the A assignment keep & | < > ^ from acting as operators, and %% in a
    // batch file stands for one %. The path has two backslashes before its closing quote: the C
    // runtime reads the pair as one backslash and the quote as the end. A single backslash would
    // make the quote part of the argument, which would then run on into -model.
    write("run.bat", "set ECHO_ENV=A:B\nset \"A=R&D|x<y>z^w\"\nset B=50%% off\n\"" + program_ +
                         "\" -sdrc \"C:\\ideas\\\\\" -model \"model\" > out.txt\n");
    EXPECT_EQ(platform::runBatchFile("run.bat"), 0);
    EXPECT_EQ(read("out.txt"),
              "arg=-sdrc\narg=C:\\ideas\\\narg=-model\narg=model\nA=R&D|x<y>z^w\nB=50% off\n");
}

TEST_F(WindowsPlatform, NewFilesAreWrittenWithTheLineEndsOfTextMode)
{
    EXPECT_EQ(platform::writeNewFile("new.bat", "set A=1\n\nx"), platform::NewFile::written);
    std::ifstream in("new.bat", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "set A=1\r\n\r\nx");
}

TEST_F(WindowsPlatform, ShortFormOfADirectoryWithBlanks)
{
    std::string longPath = fs::absolute("my tools").make_preferred().string() + "\\";
    std::string shortPath = "untouched";
    ASSERT_TRUE(platform::shortPathName(longPath, shortPath));
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_EQ(shortPath.back(), '\\');
    // Finding the copied program through the short form shows that it still names the same
    // directory.
    EXPECT_TRUE(fs::exists(shortPath + "echo args.exe")) << shortPath;
}

TEST_F(WindowsPlatform, MissingPathHasNoShortFormAndIsLeftAsItWas)
{
    std::string shortPath = "untouched";
    EXPECT_FALSE(platform::shortPathName(fs::absolute("no such dir").string(), shortPath));
    EXPECT_FALSE(platform::shortPathName("", shortPath));
    EXPECT_EQ(shortPath, "untouched");
}

TEST_F(WindowsPlatform, PathsWorkingDirectoryAndFiles)
{
    EXPECT_EQ(platform::nativePath("c:\\work\\cad\\part.hgf"), "c:\\work\\cad\\part.hgf");
    std::string directory;
    ASSERT_TRUE(platform::currentDirectory(directory));
    EXPECT_EQ(fs::path(directory), fs::absolute(directory_).make_preferred());
    write("file.txt", "x");
    EXPECT_TRUE(platform::fileExists("file.txt"));
    EXPECT_TRUE(platform::fileExists(directory + "\\my tools\\echo args.exe"));
    EXPECT_TRUE(platform::removeFile("file.txt"));
    EXPECT_FALSE(platform::fileExists("file.txt"));
    EXPECT_FALSE(platform::removeFile("file.txt"));
    std::string value;
    EXPECT_TRUE(platform::getEnv("WINDIR", value));
    EXPECT_FALSE(platform::getEnv("VELKOR_SURELY_UNSET", value));
}

} // namespace
