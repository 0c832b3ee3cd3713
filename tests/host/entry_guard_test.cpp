// The guard every plug-in entry point runs its work in: what the work
// throws becomes a host error and the entry point's failure, and a loading
// program that lacks host functions gets the failure before any work.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "entry_guard.h"
#include "host_api.h"
#include "recording_backend.h"

namespace {

TEST(EntryGuard, PassesResultsThroughAndTurnsThrowsIntoHostErrors)
{
    velhost::RecordingBackend host;
    EXPECT_EQ(platform::guardedEntry("~CIFIN", 1, [] { return 0; }), 0);
    EXPECT_TRUE(host.messages.empty());

    bool cleaned = false;
    EXPECT_EQ(platform::guardedEntry("~CIFIN", 1, []() -> int { throw std::bad_alloc(); },
                                     [&] { cleaned = true; }),
              1);
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(platform::guardedEntry("~CIMOD", 1, []() -> int { throw std::runtime_error("x"); }), 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "~CIFIN stopped: not enough memory.");
    EXPECT_EQ(host.messages[1].text, "~CIMOD stopped: an internal error.");
}

// What the look-up of a Windows plug-in records when the loading program
// exports only part of the API (cVelSendErrorMessage among what it has).
// The record is process-wide and only grows: ctest runs each test in a
// process of its own.
TEST(EntryGuard, MissingHostFunctionsRefuseEveryEntryWithoutRunningIt)
{
    velhost::RecordingBackend host;
    EXPECT_FALSE(platform::hostApiMissing("~CIFIN"));
    platform::noteMissingHostFunction("cVelGetValue");
    platform::noteMissingHostFunction("GRINQR");

    bool ran = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(platform::guardedEntry("~CIFIN", 1, [&] { ran = true; return 0; }), 1);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ran);
    const char refusal[] =
        "~CIFIN cannot run: the program that loaded the plug-in does not export the host functions "
        "cVelGetValue, GRINQR.";
    EXPECT_EQ(said, std::string(refusal) + "\n");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, refusal);
    EXPECT_TRUE(platform::hostApiMissing("~CIMOD"));
}

} // namespace
