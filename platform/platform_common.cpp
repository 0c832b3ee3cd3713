// platform_common.cpp -- the parts of the platform layer that are the same
// everywhere.

#include "platform.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

std::string formatText(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

std::string formatTextV(const char *format, va_list args)
{
    // The first pass measures; the second, on a copy, writes.
    va_list again;
    // The measuring call uses up args, so the writing call needs its own copy, taken before the
    // first pass.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    if (length > 0) {
        // vsnprintf also writes a terminating null, hence the extra character: a text of 3 is
        // written into 4 and cut back to 3. A zero or negative length skips this and leaves the
        // text empty.
        text.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

int truncatedInt(double number)
{
    // NaN compares false with everything, so it would slip past both range tests into a cast that
    // is undefined for it.
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return INT_MAX;
    if (number <= -2147483648.0) return INT_MIN;
    return static_cast<int>(number);
}

bool getEnv(const char *name, std::string &value)
{
    const char *text = std::getenv(name);
    // An unset variable leaves value untouched; one set to nothing gives true and an empty string.
    if (text == nullptr) return false;
    value = text;
    return true;
}

bool fileExists(const std::string &path)
{
    struct stat info;
    return ::stat(nativePath(path).c_str(), &info) == 0;
}

bool isFolder(int fd)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileState::operator==(const FileState &other) const
{
    return present == other.present && identity == other.identity && size == other.size &&
           modified == other.modified && changed == other.changed;
}

} // namespace platform
