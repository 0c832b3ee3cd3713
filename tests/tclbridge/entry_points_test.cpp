// entry_points_test.cpp --
//
//	The plain Tcl paths of the entry points against the recording host:
//	command splitting, lazy creation and the host registrations, the
//	failure report, exit, the script callbacks and the start-up failures.

#include <cstdlib>

#include "bridge_fixture.h"

namespace {

using namespace veltcl;
using veltcl_test::BridgeTest;
using veltcl_test::dataPath;

using EntryPointTest = BridgeTest;

// The calls to the given functions, in order, as "function(args)".
std::vector<std::string> callsOf(const velhost::RecordingBackend &host,
                                 std::initializer_list<const char *> functions)
{
    std::vector<std::string> found;
    // The calls form the outer loop, so the result keeps the order in which the host received
    // them, even across different functions; the order of the names given does not matter.
    for (const auto &call : host.calls)
        for (const char *function : functions)
            if (call.function == function) found.push_back(call.function + "(" + call.args + ")");
    return found;
}

TEST_F(EntryPointTest, TclCommandKeepsCommasAndQuotedText)
{
    // The single quotes are removed by the bridge and the braces by Tcl, which leaves 1,2 as the
    // value.
    cVel_Tcl_Eval("~tcl,'set a {1,2}'");
    EXPECT_EQ(globalVar("a"), "1,2");
    cVel_Tcl_Eval("~tcl,set b x,y");
    EXPECT_EQ(globalVar("b"), "x,y");
    cVel_Tcl_Eval("~tcl,set x 5");
    // x was set by the previous call, so this also shows that the interpreter lives on between
    // commands.
    cVel_Tcl_Eval("~tcl,set y $x");
    EXPECT_EQ(globalVar("y"), "5");
    cVel_Tcl_Eval("~tcl");   // no comma: an empty command
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryPointTest, FirstCommandCreatesTheInterpreterAndRegistersOnce)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    ASSERT_NE(state().velInterp, nullptr);
    EXPECT_FALSE(state().tkInitialized);
    EXPECT_EQ(host.callsTo("cVelSetKey"), std::vector<std::string>{"101,1"});
    // Slot 1 takes a script as plain text and slot 2 an EvalRequest; the callback tests below call
    // them through host.callProc2.
    EXPECT_EQ(host.callsTo("cVelSetProc2"), (std::vector<std::string>{"1,set", "2,set"}));
    EXPECT_TRUE(host.callsTo("cVelSetProc").empty());
    EXPECT_EQ(host.callsTo("share_error"), std::vector<std::string>{"1002,0"});
    EXPECT_EQ(globalVar("libVelTclTk_patchLevel"), "5.7.0");
    EXPECT_EQ(globalVar("libVelTclTk_version"), "5.7");
    EXPECT_EQ(globalVar("tcl_rcFileName"), "~/.euidlrc");
    EXPECT_EQ(globalVar("vel_guiMode"), "<unset>");

    // Clearing the record leaves only the calls of the second command to be checked, which must
    // register nothing again.
    host.clear();
    cVel_Tcl_Eval("~tcl,set a 2");
    EXPECT_EQ(callsOf(host, {"cVelSetKey", "cVelSetProc", "cVelSetProc2"}),
              std::vector<std::string>{});
}

TEST_F(EntryPointTest, ExitDeletesTheInterpreterSilentlyAndWithdrawsTheCallbacks)
{
    cVel_Tcl_Eval("~tcl,set old 1");
    host.clear();
    cVel_Tcl_Eval("~tcl,exit");
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.commands.empty());
    // The whole sequence is compared, order included. The two cVelSetProc withdrawals are expected
    // even though creating a plain Tcl interpreter makes no cVelSetProc call.
    EXPECT_EQ(callsOf(host, {"cVelSetKey", "cVelSetProc", "cVelSetProc2"}),
              (std::vector<std::string>{"cVelSetKey(101,0)", "cVelSetProc(101,null)",
                                        "cVelSetProc(1,null)", "cVelSetProc2(1,null)",
                                        "cVelSetProc2(2,null)"}));
    EXPECT_TRUE(host.procs2[1] == nullptr && host.procs2[2] == nullptr);

    cVel_Tcl_Eval("~tcl,set fresh 1");
    EXPECT_EQ(globalVar("old"), "<unset>");
    EXPECT_EQ(globalVar("fresh"), "1");
}

TEST_F(EntryPointTest, CaughtExitShutsDownAtTheNextFailureSilently)
{
    // catch swallows the exit, so the rest of the script still runs; only exitRequested remembers
    // that a shutdown is due.
    cVel_Tcl_Eval("~tcl,catch exit; set survived 1");
    EXPECT_EQ(globalVar("survived"), "1");
    EXPECT_TRUE(state().exitRequested);
    // This error would normally be reported, but the pending exit turns it into a shutdown without
    // a message.
    cVel_Tcl_Eval("~tcl,error later");
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryPointTest, CaughtExitShutsDownAtTheNextScriptCallback)
{
    cVel_Tcl_Eval("~tcl,catch exit");
    // The callback returns 0, which is TCL_OK, although the interpreter is gone afterwards.
    EXPECT_EQ(host.callProc2(1, const_cast<char *>("set y 1")), 0);
    EXPECT_EQ(state().velInterp, nullptr);
}

TEST_F(EntryPointTest, ExitInAnEventHandlerEndsTheWaitOtherBackgroundErrorsDoNot)
{
    // Other background errors still reach the script's bgerror.
    cVel_Tcl_Eval("~tcl,proc bgerror {m} {set ::seen $m}; after 0 {error late}; update");
    EXPECT_EQ(globalVar("seen"), "late");
    // (The second timer only keeps a regression from waiting for ever.)
    cVel_Tcl_Eval("~tcl,after 0 exit; after 2000 {set ::giveUp 1}; vwait ::giveUp");
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EntryPointTest, FailureReportNamesTheCommandThenGoesOnAndPrintsTheTrace)
{
    // Creating the interpreter with a command that succeeds matters here: a failure in the very
    // first command would delete it, as the next test shows.
    cVel_Tcl_Eval("~tcl,set keep 1");
    host.clear();
    cVel_Tcl_Eval("~tcl,error boom");
    std::vector<std::string> expected = {
        "velerrc(2,tcl command \"error boom\" generated a stack trace.\n"
        "Check the VELKOR output for details.\n)",
        "cVelSendCommand(/GO)",
        "cVel_printff(tcl generated the following stack trace:\n)",
        "cVel_printff(boom\n    while executing\n\"error boom\")",
        "cVel_printff(\n)",
    };
    EXPECT_EQ(callsOf(host, {"velerrc", "cVelSendCommand", "cVel_printff"}), expected);
    // A later failure keeps the interpreter it did not create.
    EXPECT_EQ(globalVar("keep"), "1");
}

TEST_F(EntryPointTest, FailingFirstCommandDeletesTheNewInterpreter)
{
    // The first half succeeds and the second fails, so the command that created the interpreter is
    // also the one that fails.
    cVel_Tcl_Eval("~tcl,set gone 1; error first");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(state().velInterp, nullptr);
    // The creation has already recorded "101,1", so the last entry is the one that shows the
    // withdrawal.
    EXPECT_EQ(host.callsTo("cVelSetKey").back(), "101,0");
}

TEST_F(EntryPointTest, StrayBreakCountsAsFailure)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    // Outside a loop, break completes with TCL_BREAK, which is neither TCL_OK nor TCL_ERROR, yet
    // it must be reported like an error.
    cVel_Tcl_Eval("~tcl,break");
    EXPECT_EQ(host.messages.size(), 1u);
    // Tcl 8.6 completes a top-level return normally, with its value.
    cVel_Tcl_Eval("~tcl,return 4");
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(EntryPointTest, ScriptFileGetsArgcAndArgv)
{
    // The file name holds a blank and therefore needs the quotes. The text after the next comma is
    // dropped, so " x y" remains: two words, with the leading blank kept in argv.
    std::string text = "~tclfile,\"" + dataPath("scripts/show args.tcl") + "\" x y,ignored";
    cVel_Tcl_EvalFile(text.c_str());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(globalVar("scriptArgc"), "2");
    EXPECT_EQ(globalVar("scriptArgv"), " x y");
    // The file entry registers no host callbacks.
    EXPECT_TRUE(callsOf(host, {"cVelSetKey", "cVelSetProc", "cVelSetProc2"}).empty());

    text = "~tclfile,\"" + dataPath("scripts/show args.tcl") + "\"";
    cVel_Tcl_EvalFile(text.c_str());
    // The same interpreter runs the script again, so the 2 and " x y" of the first run must be
    // replaced, not left standing.
    EXPECT_EQ(globalVar("scriptArgc"), "0");
    EXPECT_EQ(globalVar("scriptArgv"), "");
}

TEST_F(EntryPointTest, FailingScriptFileIsReportedWithTheRequest)
{
    std::string request = dataPath("scripts/fails.tcl") + " a";
    cVel_Tcl_EvalFile(("~tclfile," + request).c_str());
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message without searching the rest.
    EXPECT_EQ(host.messages[0].text.rfind("tcl command \"" + request + "\" ", 0), 0u);
    EXPECT_NE(host.output.find("script went wrong"), std::string::npos);
    EXPECT_EQ(state().velInterp, nullptr);
}

TEST_F(EntryPointTest, ResultCallbackFillsTheBufferToItsCapacity)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    char buffer[11] = "          ";   // ten blanks: capacity 10
    // The -1 is a starting value that the callback must replace with the length of the result.
    EvalRequest request{-1, "string cat a b c", buffer};
    EXPECT_EQ(host.callProc2(2, &request), TCL_OK);
    EXPECT_EQ(request.resultLength, 3);
    // The seven places after "abc" must be zeros, not the old blanks; the explicit length 10 makes
    // the comparison include them.
    EXPECT_EQ(std::string(buffer, 10), std::string("abc\0\0\0\0\0\0\0", 10));

    char full[11] = "          ";
    EvalRequest longRequest{-1, "string repeat x 12", full};
    host.callProc2(2, &longRequest);
    // The length reported is that of the whole result, 12, though only ten characters fit, so a
    // caller can tell that the text was cut.
    EXPECT_EQ(longRequest.resultLength, 12);
    EXPECT_EQ(std::string(full, 11), std::string("xxxxxxxxxx\0", 11));

    // A null buffer is allowed: the status and the length of the message "bad" still come back.
    EvalRequest failing{-1, "error bad", nullptr};
    EXPECT_EQ(host.callProc2(2, &failing), TCL_ERROR);
    EXPECT_EQ(failing.resultLength, 3);
}

TEST_F(EntryPointTest, ScriptCallbackEvaluatesAtGlobalLevelAndCutsLongScripts)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    EXPECT_EQ(host.callProc2(1, const_cast<char *>("set viaHost 7")), TCL_OK);
    EXPECT_EQ(globalVar("viaHost"), "7");
    std::string script = "set cut " + std::string(1300, 'y');
    host.callProc2(1, script.data());
    // The script has 8 + 1300 = 1308 characters and is cut to 1279; taking off the 8 of "set cut "
    // leaves 1271 for the value.
    EXPECT_EQ(globalVar("cut").size(), 1279u - 8u);
    EXPECT_EQ(host.callProc2(1, const_cast<char *>("error x")), TCL_ERROR);
}

TEST_F(EntryPointTest, NestedShutdownLeavesTheEntryPointNothingToReport)
{
    // A Tcl command that makes the host run "exit" through its script
    // callback, as a host command triggered by a script may do.
    cVel_Tcl_Eval("~tcl,set a 1");
    Tcl_CreateObjCommand(
        state().velInterp, "hostexit",
        [](ClientData clientData, Tcl_Interp *, int, Tcl_Obj *const[]) {
            // The shutdown happens while the outer cVel_Tcl_Eval is still evaluating hostexit, so
            // that call returns to find its interpreter already gone.
            static_cast<velhost::RecordingBackend *>(clientData)
                ->callProc2(1, const_cast<char *>("exit"));
            return TCL_OK;
        },
        &host, nullptr);
    host.clear();
    cVel_Tcl_Eval("~tcl,hostexit; set after 1");
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_TRUE(host.messages.empty());
    cVel_Tcl_Eval("~tcl,set again 1");
    EXPECT_EQ(globalVar("again"), "1");
}

TEST_F(EntryPointTest, MissingInstallationVariablesAreReported)
{
    for (const char *name : {"VELKOR182_DIR", "VELKOR_SYSDIR"}) {
        // Calling SetUp again restores the variable removed in the previous round, so that just
        // one is missing each time; clearing the host drops that round's messages.
        SetUp();
        host.clear();
        unsetenv(name);
        cVel_Tcl_Eval("~tcl,set a 1");
        // The first message names the variable at level 3; the second is the usual report of the
        // failed command.
        ASSERT_EQ(host.messages.size(), 2u) << name;
        EXPECT_EQ(host.messages[0].level, 3);
        EXPECT_EQ(host.messages[0].text,
                  std::string("The ") + name + " environment variable is not set\n");
        EXPECT_EQ(host.messages[1].text, "tcl command \"set a 1\" generated a stack trace.\n"
                                         "Check the VELKOR output for details.\n");
        EXPECT_EQ(state().velInterp, nullptr);
    }
}

TEST_F(EntryPointTest, EuiWithoutGuiRunsTheMenuScriptInPlainTcl)
{
    cVel_Duriz_Entry("~eui");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(globalVar("veltclMenuStarted"), "1");
    EXPECT_TRUE(state().euiWithoutGui);
    EXPECT_FALSE(state().tkInitialized);
}

TEST_F(EntryPointTest, TclEntryTakesEuiPrefixes)
{
    cVel_Tcl_Eval("~euix,set a 1");
    EXPECT_EQ(globalVar("veltclMenuStarted"), "1");
}

TEST_F(EntryPointTest, FailingMenuScriptIsReportedOnceAndShutsDown)
{
    // This points to a second test installation whose menu script fails; SetUp restores the usual
    // one for the next test.
    setenv("VELKOR182_DIR", dataPath("badgui").c_str(), 1);
    cVel_Duriz_Entry("~eui");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 2);
    EXPECT_EQ(host.messages[0].text, "The VELKOR duriz initialization generated a stack trace.\n"
                                     "Check the VELKOR output for details.\n");
    EXPECT_EQ(host.output.rfind("duriz generated the following stack trace:\n"
                                "menu start-up failed",
                                0),
              0u);
    EXPECT_TRUE(host.commands.empty());   // no "/GO": the entry stays silent
    EXPECT_EQ(state().velInterp, nullptr);
}

TEST_F(EntryPointTest, TkAndEuiAreRefusedWhilePlainTclLives)
{
    cVel_Tcl_Eval("~tcl,set a 1");
    host.clear();
    cVel_Tk_Main("~tk,button .b");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The command \"button .b\" cannot be executed."
              "  You must exit tcl before issuing ~tk commands."
              "  Enter \"~tcl,exit\" at the VELKOR prompt to exit.\n");
    EXPECT_EQ(host.callsTo("GRCURS"), std::vector<std::string>{"0"});

    host.clear();
    // The GUI must be on here, because without it ~eui runs its menu script in plain Tcl instead
    // of being refused.
    setGui(true);
    cVel_Duriz_Entry("~eui");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "  You must exit tcl before issuing ~eui commands."
                                     "  Enter \"~tcl,exit\" at the VELKOR prompt to exit.\n");
    // The refusals leave the live interpreter and its variables as they were.
    EXPECT_EQ(globalVar("a"), "1");
}

} // namespace
