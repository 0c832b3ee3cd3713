// file_operations_test.cpp -- the platform layer's file operations that
// behave the same everywhere: new files written afresh, directories left
// alone, file states that tell a rewrite from no change, run statuses.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <cerrno>
#include <cstdio>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "platform.h"
#include "scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh working directory of its own.
class FileOperations : public ::testing::Test {
protected:
    static void write(const std::string &name, const std::string &text) { std::ofstream(name) << text; }
    static std::string read(const std::string &name)
    {
        std::ifstream in(name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    velkor_test::ScratchDirectory scratch_{"file_operations_"};
};

TEST_F(FileOperations, NewFilesReplaceFilesButNoDirectory)
{
    write("old.bat", "old text that is longer\n");
    for (const char *name : {"old.bat", "new.bat"}) {
        EXPECT_EQ(platform::writeNewFile(name, "set A=1\n"), platform::NewFile::written) << name;
        EXPECT_EQ(read(name), "set A=1\n") << name;
    }
    fs::create_directory("dir.bat");
    EXPECT_EQ(platform::writeNewFile("dir.bat", "x"), platform::NewFile::nameTaken);
    EXPECT_EQ(platform::writeNewFile("no/such/dir.bat", "x"), platform::NewFile::failed);
    EXPECT_FALSE(platform::removeFile("dir.bat"));
    EXPECT_TRUE(fs::is_directory("dir.bat"));
}

#ifndef _WIN32
// A write that stops partway (here at the file size limit of a child
// process, as on a full disk) leaves no file behind that looks whole.
TEST_F(FileOperations, NewFileCutShortIsRemoved)
{
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit = {16, 16};
        std::signal(SIGXFSZ, SIG_IGN);
        bool failed = ::setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                      platform::writeNewFile("cut.txt", std::string(100, 'x')) == platform::NewFile::failed;
        ::_exit(failed && !fs::exists(fs::symlink_status("cut.txt")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(fs::symlink_status("cut.txt")));
}
#endif

// Only a file on disk is input; what is not is refused at once, never
// waited on (a pipe without a writer would hold the open forever).
TEST_F(FileOperations, InputFilesAreFilesOnDiskOnly)
{
    write("layout.cif", "E\n");
    std::FILE *file = platform::openInputFile("layout.cif");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), 'E');
    std::fclose(file);

    fs::create_directory("folder.cif");
    errno = 0;
    EXPECT_EQ(platform::openInputFile("folder.cif"), nullptr);
    EXPECT_EQ(errno, EISDIR);
#ifdef _WIN32
    const char *special = "NUL";
#else
    const char *special = "pipe.cif";
    ASSERT_EQ(::mkfifo(special, 0600), 0);
#endif
    errno = 0;
    EXPECT_EQ(platform::openInputFile(special), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(FileOperations, FileStatesTellARewriteFromNoChange)
{
    EXPECT_FALSE(platform::fileState("part.hgf").present);
    write("part.hgf", "same\n");
    fs::last_write_time("part.hgf", fs::last_write_time("part.hgf") - std::chrono::hours(1));
    platform::FileState before = platform::fileState("part.hgf");
    EXPECT_TRUE(before.present);
    EXPECT_TRUE(platform::fileState("part.hgf") == before);
    write("part.hgf", "same\n");
    EXPECT_FALSE(platform::fileState("part.hgf") == before);
}

TEST_F(FileOperations, RunStatusInWords)
{
    EXPECT_EQ(platform::runStatusText(-1), "no process could be started");
#ifdef _WIN32
    EXPECT_EQ(platform::runStatusText(3), "exit status 3");
#else
    EXPECT_EQ(platform::runStatusText(3 << 8), "exit status 3");
    EXPECT_EQ(platform::runStatusText(9), "ended by signal 9");
#endif
}

} // namespace
