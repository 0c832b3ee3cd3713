// entry_guard.h --
//
//	The last line of defence of a plug-in's entry point: nothing the code
//	below it throws may cross into the host, which is C and would end the
//	whole process. Running out of memory is what the code can meet (a
//	layout or a command too large for the machine); it is reported as a
//	host error and the entry point fails, leaving the host running. A
//	loading program that lacks host functions gets the same failure before
//	anything calls them.

#ifndef VELKOR_ENTRY_GUARD_H
#define VELKOR_ENTRY_GUARD_H

#include <exception>
#include <new>
#include <string>

#include "host_api.h"
#include "velkor_api.h"

namespace platform {

// guardedEntry --
//   Returns what work returns; when it throws, calls cleanup (which releases
//   what the failed command held), raises a level 3 message naming the
//   command and returns failed. Returns failed without running work when the
//   loading program lacks host functions (reported by hostApiMissing).
template <class Work, class Cleanup>
int guardedEntry(const char *command, int failed, Work &&work, Cleanup &&cleanup) noexcept
{
    const char *reason = "an internal error";
    try {
        if (hostApiMissing(command)) return failed;
        return work();
    } catch (const std::bad_alloc &) {
        reason = "not enough memory";
    } catch (...) {
    }
    try {
        cleanup();
        std::string text = std::string(command) + " stopped: " + reason + ".";
        cVelSendErrorMessage(3, text.c_str());
    } catch (...) {
        cVelSendErrorMessage(3, "A command stopped: not enough memory.");
    }
    return failed;
}

template <class Work>
int guardedEntry(const char *command, int failed, Work &&work) noexcept
{
    return guardedEntry(command, failed, static_cast<Work &&>(work), [] {});
}

} // namespace platform

#endif
