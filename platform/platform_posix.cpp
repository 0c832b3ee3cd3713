// platform_posix.cpp -- the platform layer on POSIX systems: paths, the
// working directory, file identities and the short form of a path. Batch
// files are run by batch_runner_posix.cpp.

#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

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

} // namespace platform
