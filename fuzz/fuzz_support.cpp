// fuzz_support.cpp --
//
//	The scratch directory and silenced or collected output of the fuzz
//	targets.

#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace velfuzz {

namespace {

// Plain arrays, so that they outlive every exit handler. In memory
// (/dev/shm) where there is such a folder: the targets write and truncate
// files on every input, which a disk makes the slowest part of a run.
char memoryPath[] = "/dev/shm/velkor-fuzz-XXXXXX";
char diskPath[] = "/tmp/velkor-fuzz-XXXXXX";
const char *scratchPath = nullptr;

// While output is collected, standard output is this scratch file; what
// it was before is kept in passedOn.
int captureFile = -1;
int passedOn = -1;

[[noreturn]] void fail(const char *what)
{
    std::perror(what);
    std::abort();
}

void removeScratchDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchPath, ignored);
}

} // namespace

const std::string &enterScratchDirectory()
{
    static const std::string directory = [] {
        scratchPath = mkdtemp(memoryPath);
        if (scratchPath == nullptr) scratchPath = mkdtemp(diskPath);
        if (scratchPath == nullptr || chdir(scratchPath) != 0) {
            std::perror("velkor fuzz: scratch directory");
            std::abort();
        }
        std::atexit(removeScratchDirectory);
        // VELKOR_FUZZ_OUTPUT keeps the output, to see what an input does.
        std::fflush(stdout);
        int null = std::getenv("VELKOR_FUZZ_OUTPUT") ? -1 : open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        return std::string(scratchPath);
    }();
    return directory;
}

std::string writeScratchFile(const char *name, const uint8_t *data, size_t size)
{
    std::string path = enterScratchDirectory() + "/" + name;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

void startOutputCapture()
{
    std::fflush(stdout);
    if (captureFile < 0) {
        std::string path = enterScratchDirectory() + "/standard-output";
        captureFile = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        passedOn = dup(STDOUT_FILENO);
        if (captureFile < 0 || passedOn < 0) fail(path.c_str());
    }
    // The two descriptors share one offset: the file starts again empty.
    if (dup2(captureFile, STDOUT_FILENO) < 0 || ftruncate(captureFile, 0) != 0
        || lseek(captureFile, 0, SEEK_SET) != 0) {
        fail("velkor fuzz: collecting standard output");
    }
}

std::string capturedOutput()
{
    if (std::fflush(stdout) != 0) fail("velkor fuzz: standard output");
    off_t size = lseek(captureFile, 0, SEEK_CUR);
    if (size < 0) fail("velkor fuzz: collected output");
    std::string text(static_cast<std::size_t>(size), '\0');
    if (pread(captureFile, text.data(), text.size(), 0) != size
        || dup2(passedOn, STDOUT_FILENO) < 0) {
        fail("velkor fuzz: collected output");
    }
    if (!text.empty() && write(passedOn, text.data(), text.size()) != size) {
        fail("velkor fuzz: passing on standard output");
    }
    return text;
}

std::string cString(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    return std::string(text, strnlen(text, size));
}

} // namespace velfuzz
