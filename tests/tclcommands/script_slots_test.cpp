// Tests of the script slots: registration with the host and the handlers
// the host calls for its events.

#include "tcl_fixture.h"

#include <vector>

namespace {

using ScriptSlotTest = TclCommandsTest;

struct SlotCase {
    const char *command;
    int key;
};

// The key of each slot is also the base of its procedure code: key 2 goes with code 102, key 7
// with 107. Tests below use those codes directly.
const SlotCase kSlots[] = {
    {"vel_cleardbcb", 2}, {"vel_exitdlgcb", 3}, {"vel_abbrcb", 4},
    {"vel_finishcb", 5},  {"vel_mnrfshcb", 6},  {"vel_cursorcb", 7},
};

TEST_F(ScriptSlotTest, RegistrationSetsBothKeysAndTheProcedure)
{
    for (const SlotCase &slot : kSlots) {
        // The record is cleared for each slot, so the count of three calls below belongs to one
        // registration.
        host.clear();
        EXPECT_EQ(eval(std::string(slot.command) + " {set ::ran " + slot.command + "}"), TCL_OK);
        EXPECT_EQ(result(), "");
        std::string code = std::to_string(100 + slot.key);
        ASSERT_EQ(host.calls.size(), 3u) << slot.command;
        // Both keys are switched on before the procedure is set under the higher code. For
        // vel_cleardbcb that means key 2, key 102, then the procedure for 102.
        EXPECT_EQ(host.calls[0].function + " " + host.calls[0].args,
                  "cVelSetKey " + std::to_string(slot.key) + ",1");
        EXPECT_EQ(host.calls[1].function + " " + host.calls[1].args, "cVelSetKey " + code + ",1");
        EXPECT_EQ(host.calls[2].function + " " + host.calls[2].args, "cVelSetProc " + code + ",set");

        // Calling the procedure the way the host would shows that each code runs its own script,
        // since every script stores a different command name.
        EXPECT_EQ(host.callProc(100 + slot.key), TCL_OK);
        EXPECT_EQ(variable("ran"), slot.command);
    }
}

TEST_F(ScriptSlotTest, RegisteringAgainReplacesTheScript)
{
    ASSERT_EQ(eval("vel_finishcb {set ::ran first}"), TCL_OK);
    ASSERT_EQ(eval("vel_finishcb {set ::ran second}"), TCL_OK);
    // Code 105 belongs to vel_finishcb. A second registration leaves one script in the slot, not a
    // chain of two.
    EXPECT_EQ(host.callProc(105), TCL_OK);
    EXPECT_EQ(variable("ran"), "second");
}

TEST_F(ScriptSlotTest, HandlerReturnsTheScriptsCompletionCode)
{
    ASSERT_EQ(eval("vel_mnrfshcb {error broken}"), TCL_OK);
    // The error goes back to the host as the return value alone. No host message is written for
    // it, as the last check confirms.
    EXPECT_EQ(host.callProc(106), TCL_ERROR);
    ASSERT_EQ(eval("vel_mnrfshcb {set ::fine 1}"), TCL_OK);
    EXPECT_EQ(host.callProc(106), TCL_OK);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ScriptSlotTest, AScriptRaisingItsOwnEventDoesNotRunInsideItself)
{
    ASSERT_EQ(eval("vel_cursorcb {incr ::runs; vel_sendcommand again}"), TCL_OK);
    // The start value differs from what the handler is expected to return, so a nested call that
    // never happened would be noticed.
    int inner = -2;
    // The script submits a command, and the host answers by raising the same event again. The
    // nested call must return 1 without evaluating anything. Otherwise the script would submit
    // again and the recursion would not end.
    host.onCommand = [&](const std::string &) {
        inner = host.callProc(107);
        return 0;
    };
    EXPECT_EQ(host.callProc(107), TCL_OK);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(variable("runs"), "1");
    // The slot is free again afterwards.
    EXPECT_EQ(host.callProc(107), TCL_OK);
    EXPECT_EQ(variable("runs"), "2");
}

TEST_F(ScriptSlotTest, HandlerRunsAtGlobalLevelAndKeepsTheRunningCommandsState)
{
    // The script fails on purpose after noting its level. It runs while the procedure submit is
    // active, yet must see level 0, and its error must not replace the result or errorCode of the
    // vel_sendcommand around it.
    ASSERT_EQ(eval("vel_abbrcb {set level [info level]; error inside}"), TCL_OK);
    // Status 0 is returned only if the handler reported the script's error. Otherwise status 3
    // makes the outer command fail and the test with it.
    host.onCommand = [&](const std::string &) { return host.callProc(104) == TCL_ERROR ? 0 : 3; };
    ASSERT_EQ(eval("proc submit {} {set r [vel_sendcommand k,1]; list $r $::errorCode}"), TCL_OK);
    EXPECT_EQ(eval("submit"), TCL_OK);
    EXPECT_EQ(result(), "0 {VELKOR SUCCESS {vel_sendcommand was successful}}");
    EXPECT_EQ(variable("level"), "0");
}

TEST_F(ScriptSlotTest, HandlerAfterTheShutdownEvaluatesNothing)
{
    ASSERT_EQ(eval("vel_exitdlgcb {set ::ran yes}"), TCL_OK);
    // A null interpreter in the library state is what the handler sees after shutdown. The fixture
    // keeps its own pointer, so the variable can still be read and the interpreter deleted
    // afterwards.
    veltcl::state().velInterp = nullptr;
    EXPECT_EQ(host.callProc(103), TCL_ERROR);
    EXPECT_EQ(variable("ran"), "(unset)");
}

TEST_F(ScriptSlotTest, RefusesAMissingOrOverlongScript)
{
    EXPECT_EQ(eval("vel_cleardbcb"), TCL_ERROR);
    EXPECT_EQ(result(), "wrong # args: should be \"vel_cleardbcb script\"");
    EXPECT_EQ(eval("vel_cleardbcb [string repeat x 256]"), TCL_ERROR);
    EXPECT_EQ(result(), "vel_cleardbcb maximum characters exceeded");
    EXPECT_TRUE(host.calls.empty());
    // "set ::n " has 8 characters, and with the 247 that follow the script is exactly at the
    // limit. Running it shows that nothing was cut.
    EXPECT_EQ(eval("vel_cleardbcb \"set ::n [string repeat x 247]\""), TCL_OK);   // 255 characters
    EXPECT_EQ(host.callProc(102), TCL_OK);
    EXPECT_EQ(variable("n"), std::string(247, 'x'));
}

} // namespace
