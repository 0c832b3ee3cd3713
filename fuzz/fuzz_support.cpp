// fuzz_support.cpp --
//
//	The scratch directory and silenced output of the fuzz targets.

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

std::string cString(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    return std::string(text, strnlen(text, size));
}

} // namespace velfuzz
