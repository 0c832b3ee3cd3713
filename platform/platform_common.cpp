// platform_common.cpp -- the parts of the platform layer that are the same
// everywhere.

#include "platform.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

bool getEnv(const char *name, std::string &value)
{
    const char *text = std::getenv(name);
    if (text == nullptr) return false;
    value = text;
    return true;
}

bool fileExists(const std::string &path)
{
    struct stat info;
    return ::stat(nativePath(path).c_str(), &info) == 0;
}

bool removeFile(const std::string &path)
{
    return std::remove(nativePath(path).c_str()) == 0;
}

} // namespace platform
