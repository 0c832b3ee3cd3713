// host_output.cpp -- lines, traces and refusals for the host output.

#include "host_output.h"

#include "platform.h"
#include "velkor_api.h"

namespace vcn {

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
