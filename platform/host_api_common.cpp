// host_api_common.cpp -- what the plug-in remembers of the host functions
// its loading program lacked, and the report an entry point makes of them.

#include "host_api.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkor_api.h"

namespace platform {

namespace {

// missingFunctions --
//   The host functions no module exports; filled at load time, before any
//   entry point runs.
std::vector<const char *> &missingFunctions()
{
    static std::vector<const char *> missing;
    return missing;
}

bool isMissing(const char *name)
{
    for (const char *missing : missingFunctions())
        if (std::string(missing) == name) return true;
    return false;
}

// reportMissing --
//   Reports that `command` cannot run for want of the missing functions:
//   on standard error, and as a host error when the program has that.
void reportMissing(const char *command, const std::vector<const char *> &missing)
{
    // Name a few: a program without the API lacks all of them.
    std::string names;
    size_t named = missing.size() < 3 ? missing.size() : 3;
    for (size_t i = 0; i < named; ++i) names += (i > 0 ? ", " : "") + std::string(missing[i]);
    if (named < missing.size()) names += " and " + std::to_string(missing.size() - named) + " more";
    std::string text = std::string(command) + " cannot run: the program that loaded the plug-in does not export the "
                       "host function" + (missing.size() > 1 ? "s " : " ") + names + ".";
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (!isMissing("cVelSendErrorMessage")) cVelSendErrorMessage(3, text.c_str());
}

} // namespace

void noteMissingHostFunction(const char *name)
{
    missingFunctions().push_back(name);
}

bool hostApiMissing(const char *command)
{
    const std::vector<const char *> &missing = missingFunctions();
    if (missing.empty()) return false;
    try {
        reportMissing(command, missing);
    } catch (...) {
        std::fprintf(stderr, "%s cannot run: host functions are missing.\n", command);
        std::fflush(stderr);
    }
    return true;
}

} // namespace platform
