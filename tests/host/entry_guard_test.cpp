// The guard every plug-in entry point runs its work in: what the work
// throws becomes a host error and the entry point's failure.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "entry_guard.h"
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

} // namespace
