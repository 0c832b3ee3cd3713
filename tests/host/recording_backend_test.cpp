// Tests of libvelhost's forwarding and of the recording backend that every
// plug-in's unit tests stand on.

#include <gtest/gtest.h>

#include "recording_backend.h"

namespace {

// Calls the host API functions and checks what the RecordingBackend in scope noted or answered.
// Constructing one installs it and leaving its scope brings back the one before, so each test
// makes its own. The maps commandStatus, values and lists are filled before the call they answer.
int serviced = 0;
int serviceProc() { return ++serviced; }

TEST(RecordingBackend, RecordsCallsInOrderWithTheirArguments)
{
    velhost::RecordingBackend host;
    host.commandStatus["/prep7"] = 1;
    EXPECT_EQ(cVelSendCommand("/prep7"), 1);
    EXPECT_EQ(cVelSendCommand("k,1"), 0);
    cVelSetKey(101, 1);
    velerrc(3, "bad");
    cVel_printf("%d%%\n", 50);
    writeoutc("open", 0);
    writeoutc("closed", 1);

    // Two commands, one key, one error, one print and two writeoutc calls make seven; the count is
    // taken before cVelGetKey runs.
    ASSERT_EQ(host.calls.size(), 7u);
    EXPECT_EQ(host.calls[0].function, "cVelSendCommand");
    EXPECT_EQ(host.calls[2].args, "101,1");
    EXPECT_EQ(host.commands, (std::vector<std::string>{"/prep7", "k,1"}));
    EXPECT_EQ(cVelGetKey(101), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    // A second argument of 1 ends the line in writeoutc and 0 leaves it open, hence "openclosed".
    EXPECT_EQ(host.output, "50%\nopenclosed\n");
}

TEST(RecordingBackend, FormatsLongOutputWhole)
{
    velhost::RecordingBackend host;
    std::string long_text(5000, 'x');
    cVel_printff("%s|", long_text.c_str());
    EXPECT_EQ(host.output, long_text + "|");
}

TEST(RecordingBackend, ValuesFillTheCallersBuffer)
{
    velhost::RecordingBackend host;
    host.values["PARM,A,VALUE"] = {0, 1, 2.5, ""};
    host.values["PARM,B,VALUE"] = {0, 2, 0, std::string(32, 'y')};
    double number = 0;
    int kind = 0;
    char text[33];
    // The 32 characters of B fill the buffer up to the null at text[32], which must still end the
    // string after the call.
    std::fill(text, text + 32, ' ');
    text[32] = '\0';
    EXPECT_EQ(cVelGetValue("PARM,A,VALUE", &number, text, &kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(cVelGetValue("PARM,B,VALUE", &number, text, &kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(std::string(text), std::string(32, 'y'));
    EXPECT_EQ(cVelGetValue("PARM,C,VALUE", &number, text, &kind), 3);
}

TEST(RecordingBackend, CallsTheRegisteredCallbacks)
{
    velhost::RecordingBackend host;
    EXPECT_EQ(host.callProc(1), -1);
    cVelSetProc(1, serviceProc);
    // The result is 1 because serviced starts at 0 and no other test calls serviceProc.
    EXPECT_EQ(host.callProc(1), 1);
    cVelSetProc(1, nullptr);
    EXPECT_EQ(host.callProc(1), -1);
    EXPECT_EQ(host.callsTo("cVelSetProc"), (std::vector<std::string>{"1,set", "1,null"}));
}

TEST(RecordingBackend, ListsAnswerSizeThenTexts)
{
    velhost::RecordingBackend host;
    host.lists["CM"] = {0, 0, {"A   ", "1", "B", "2   "}};
    int count = 0;
    int needed = cVelGetList("CM", &count, nullptr, 0);
    EXPECT_EQ(count, 2);
    // With no buffer the size comes back negative: each text counts with its padding and a null,
    // so 5 + 2 + 2 + 5 = 14. The second text therefore starts at byte 5.
    ASSERT_EQ(needed, -14);
    std::vector<char> buffer(14);
    EXPECT_EQ(cVelGetList("CM", &count, buffer.data(), 14), 0);
    EXPECT_EQ(std::string(buffer.data() + 5), "1");
}

TEST(RecordingBackend, RestoresThePreviousBackend)
{
    {
        velhost::RecordingBackend outer;
        {
            velhost::RecordingBackend inner;
            cVelSendCommand("inner");
            EXPECT_TRUE(outer.commands.empty());
        }
        cVelSendCommand("outer");
        EXPECT_EQ(outer.commands, std::vector<std::string>{"outer"});
    }
    EXPECT_EQ(&velhost::backend(), &velhost::backend());
}

} // namespace
