// Tests of the cursor-reset timers of vel_sendcommand and vel_menucommand.

#include "tcl_fixture.h"

#include <chrono>
#include <vector>

namespace {

using CursorTimerTest = TclCommandsTest;

using Clock = std::chrono::steady_clock;

void serviceDueTimers()
{
    while (Tcl_DoOneEvent(TCL_TIMER_EVENTS | TCL_DONT_WAIT)) {
    }
}

// serviceTimersFor --
//   Services timer events for the given time, and once more at its end.
void serviceTimersFor(std::chrono::milliseconds span)
{
    auto end = Clock::now() + span;
    while (Clock::now() < end) {
        serviceDueTimers();
        Tcl_Sleep(5);
    }
    serviceDueTimers();
}

TEST_F(CursorTimerTest, ABurstOfCommandsLeavesOneReset)
{
    for (int k = 0; k < 5; ++k) ASSERT_EQ(eval("vel_sendcommand k," + std::to_string(k)), TCL_OK);
    auto sent = Clock::now();
    serviceDueTimers();
    // Only meaningful when the machine did not stall us past the delay.
    if (Clock::now() - sent < std::chrono::milliseconds(200)) {
        EXPECT_TRUE(host.callsTo("GRCURS").empty()) << "reset before 250 ms";
    }
    serviceTimersFor(std::chrono::milliseconds(350));
    EXPECT_EQ(host.callsTo("GRCURS"), std::vector<std::string>{"0"});
}

TEST_F(CursorTimerTest, MenuAndSendCommandsKeepSeparateTimers)
{
    ASSERT_EQ(eval("vel_sendcommand k,1"), TCL_OK);
    ASSERT_EQ(eval("vel_menucommand 5"), TCL_OK);
    ASSERT_EQ(eval("vel_menucommand 6"), TCL_OK);
    serviceTimersFor(std::chrono::milliseconds(350));
    EXPECT_EQ(host.callsTo("GRCURS"), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CursorTimerTest, CancelledTimersDoNotFire)
{
    ASSERT_EQ(eval("vel_sendcommand k,1"), TCL_OK);
    ASSERT_EQ(eval("vel_menucommand 5"), TCL_OK);
    veltcl::cancelCursorTimers();
    serviceTimersFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(host.callsTo("GRCURS").empty());
}

TEST_F(CursorTimerTest, ACommandSentFromInsideTheHostCallLeavesOneReset)
{
    // The host runs a slot script that submits another command while the
    // first submission is still inside the host.
    ASSERT_EQ(eval("vel_cleardbcb {vel_sendcommand inner}"), TCL_OK);
    host.onCommand = [this](const std::string &line) {
        if (line == "outer") host.callProc(102);
        return 0;
    };
    ASSERT_EQ(eval("vel_sendcommand outer"), TCL_OK);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"outer", "inner"}));
    serviceTimersFor(std::chrono::milliseconds(350));
    EXPECT_EQ(host.callsTo("GRCURS"), std::vector<std::string>{"0"});
}

} // namespace
