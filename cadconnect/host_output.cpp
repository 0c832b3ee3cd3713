// host_output.cpp -- lines, traces and formatted texts for the host output.

#include "host_output.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform.h"
#include "velkor_api.h"

namespace vcn {

std::string format(const char *pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

bool debugEnabled()
{
    std::string ignored;
    return platform::getEnv("DEBUG", ignored);
}

void writeLine(const std::string &text) { writeoutc(text.c_str(), 1); }

void trace(const std::string &text)
{
    if (!debugEnabled()) return;
    writeLine("");
    writeLine(text);
    writeLine("");
}

int refuse(const std::string &text)
{
    velerrc(3, text.c_str());
    return 1;
}

} // namespace vcn
