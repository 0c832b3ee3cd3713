// platform_posix.cpp -- the platform layer on POSIX systems: paths, the
// working directory, files, file identities and the short form of a path.
// Batch files are run by batch_runner_posix.cpp.

#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {

// Every backslash becomes a slash, so "out\a.txt" opens as "out/a.txt"; a POSIX file whose own
// name holds a backslash cannot be reached through this.
std::string nativePath(const std::string &path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool currentDirectory(std::string &directory)
{
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Only ERANGE means the buffer is too small. It doubles from 256 up to 131072 bytes, and a
        // failure at that size gives up.
        if (errno != ERANGE || buffer.size() > 65536) return false;
        buffer.resize(buffer.size() * 2);
    }
    directory = buffer.data();
    return true;
}

bool fileIdentity(int fd, FileIdentity &identity)
{
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    identity = {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return true;
}

// POSIX file systems have no short names: every path is its own short form.
bool shortPathName(const std::string &path, std::string &shortPath)
{
    shortPath = path;
    return true;
}

std::FILE *openInputFile(const std::string &path)
{
    // Without O_NONBLOCK the open of a pipe waits for a writer.
    int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    int refusal = 0;
    // The check is made on the open descriptor, not the path, so what is checked is what will be
    // read.
    if (::fstat(fd, &info) != 0) {
        refusal = errno;
    } else if (S_ISDIR(info.st_mode)) {
        refusal = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        refusal = EINVAL;
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        refusal = errno;
    }
    // On success the stream owns the descriptor, and fclose on it closes both; only a failure
    // closes the descriptor here.
    std::FILE *file = refusal == 0 ? ::fdopen(fd, "r") : nullptr;
    if (file == nullptr) {
        // The error is saved first because close may overwrite errno.
        if (refusal == 0) refusal = errno;
        ::close(fd);
        errno = refusal;
    }
    return file;
}

bool removeFile(const std::string &path) { return ::unlink(nativePath(path).c_str()) == 0; }

FileState fileState(const std::string &path)
{
    FileState state;
    struct stat info;
    // Any failure of stat, not just a missing file, gives the default state, so two such states
    // compare equal.
    if (::stat(nativePath(path).c_str(), &info) != 0) return state;
    state.present = true;
    state.identity = {static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino)};
    state.size = static_cast<uint64_t>(info.st_size);
    // Seconds and nanoseconds join into one count: 5 s and 20 ns give 5000000020.
    state.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.changed = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return state;
}

NewFile writeNewFile(const std::string &path, const std::string &text)
{
    std::string native = nativePath(path);
    struct stat info;
    // lstat looks at a link itself; stat would judge, or miss, its target.
    if (::lstat(native.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return NewFile::nameTaken;
        if (::unlink(native.c_str()) != 0) return NewFile::failed;
    }
    int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // EEXIST here means something took the name again after the check above.
    if (fd < 0) return errno == EEXIST ? NewFile::nameTaken : NewFile::failed;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is repeated; a short one advances done and the loop sends the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<size_t>(written);
    }
    bool whole = done == text.size();
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0) whole = false;
    if (whole) return NewFile::written;
    ::unlink(native.c_str());
    return NewFile::failed;
}

void adviseLargePages(void *block, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    // The start is rounded up and the end down to 2 MiB, keeping neighbouring memory out. A 4 MiB
    // block at 3 MiB is advised from 4 to 6 MiB; a block covering no whole large page is skipped.
    std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + kLargePage - 1) & ~(kLargePage - 1);
    std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLargePage - 1);
    // Advice only: a system that declines it reads and writes the block as before.
    if (end > begin) ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)bytes;
#endif
}

std::string runStatusText(int status)
{
    // -1 is no wait status, so it is tested before the macros take the number apart. The runner's
    // 127 << 8 reads as "exit status 127".
    if (status == -1) return "no process could be started";
    if (WIFEXITED(status)) return formatText("exit status %d", WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return formatText("ended by signal %d", WTERMSIG(status));
    return formatText("status %d", status);
}

} // namespace platform
