// A program that is itself the host: it defines the host functions the
// test plug-in needs, exports them (-rdynamic), loads the plug-in with the
// dynamic loader and sees the plug-in's calls arrive in its own functions.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "velkor_api.h"

namespace {
std::vector<std::string> calls;
}

extern "C" {

int cVelSendCommand(const char *line)
{
    calls.push_back(std::string("command ") + line);
    return 1;
}

void cVel_printf(const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    calls.push_back(std::string("print ") + text);
}

void velerrc(int level, const char *text) { calls.push_back("message " + std::to_string(level) + " " + text); }
int GRINQR(int *key) { return *key == 7 ? -1 : 0; }
void cVelSetKey(int code, int value) { calls.push_back("key " + std::to_string(code) + "=" + std::to_string(value)); }
void cVelSetProc(int code, VelProc) { calls.push_back("proc " + std::to_string(code)); }

} // extern "C"

namespace {

using Entry = int (*)(const char *);

TEST(Interposition, PluginCallsReachTheLoadingProgramsHostFunctions)
{
    void *library = dlopen(TESTPLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<Entry>(dlsym(library, "testplugin_entry"));
    auto keys = reinterpret_cast<Entry>(dlsym(library, "testplugin_keys"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(entry("~TEST,/prep7"), 0);
    keys("~KEYS");
    EXPECT_EQ(calls, (std::vector<std::string>{"print testplugin: ~TEST,/prep7\n", "command /prep7",
                                               "print testplugin: status 1\n", "message 1 testplugin: done",
                                               "print testplugin: key 7 reads -1\n"}));
    // Only the entry points are exported.
    EXPECT_EQ(dlsym(library, "_ZN12_GLOBAL__N_113serviceEventsEv"), nullptr);
}

} // namespace
