// Tests of command submission and the GUI callback commands.

#include "tcl_fixture.h"

#include <vector>

namespace {

using SubmitTest = TclCommandsTest;

struct JoinCase {
    const char *script;
    const char *line;
};

TEST_F(SubmitTest, SendCommandJoinsItsWordsWithOneBlank)
{
    // Blanks inside a braced word are kept, and a single blank is put between words. One empty
    // word still submits an empty line, which differs from giving no word at all.
    const JoinCase cases[] = {
        {"vel_sendcommand /prep7 k,1", "/prep7 k,1"},
        {"vel_sendcommand {k,1,0,0}", "k,1,0,0"},
        {"vel_sendcommand {/title, a  b} c", "/title, a  b c"},
        {"vel_sendcommand {}", ""},
    };
    for (const JoinCase &c : cases) {
        host.clear();
        EXPECT_EQ(eval(c.script), TCL_OK) << c.script;
        EXPECT_EQ(host.commands, std::vector<std::string>{c.line}) << c.script;
    }
}

struct LimitCase {
    const char *script;
    size_t sentLength;   // 0: refused
};

TEST_F(SubmitTest, SendCommandTakesLinesOfAtMost255Characters)
{
    // The joining blank counts towards the limit: 127 + 1 + 127 is 255 and passes, while 128 + 1 +
    // 127 is 256 and is refused. An overlong line is rejected whole, never shortened.
    const LimitCase cases[] = {
        {"vel_sendcommand [string repeat a 255]", 255},
        {"vel_sendcommand [string repeat a 127] [string repeat b 127]", 255},
        {"vel_sendcommand [string repeat a 256]", 0},
        {"vel_sendcommand [string repeat a 128] [string repeat b 127]", 0},
        {"vel_sendcommand a [string repeat b 300]", 0},
    };
    for (const LimitCase &c : cases) {
        host.clear();
        int code = eval(c.script);
        if (c.sentLength > 0) {
            EXPECT_EQ(code, TCL_OK) << c.script;
            // The size has to be asserted, not just expected, because the next line reads the
            // first element.
            ASSERT_EQ(host.commands.size(), 1u) << c.script;
            EXPECT_EQ(host.commands[0].size(), c.sentLength);
        } else {
            EXPECT_EQ(code, TCL_ERROR) << c.script;
            EXPECT_EQ(result(), "vel_sendcommand maximum characters exceeded");
            EXPECT_EQ(errorCode(), "TCL ERROR {vel_sendcommand maximum characters exceeded}");
            EXPECT_TRUE(host.calls.empty()) << c.script;
        }
    }
}

struct StatusCase {
    int status;
    int code;
    const char *result;
    const char *errorCode;
};

TEST_F(SubmitTest, SendCommandMapsTheHostStatus)
{
    // Statuses 0 and 1 succeed and return the number itself, so a note is visible only in the
    // result and in errorCode. Statuses 2 and 3 are errors with their own texts. Everything else
    // tried, below or above that range, is unknown. For those the result says "an unknown action"
    // while errorCode has no article, so the two strings cannot be shared.
    const StatusCase cases[] = {
        {0, TCL_OK, "0", "VELKOR SUCCESS {vel_sendcommand was successful}"},
        {1, TCL_OK, "1", "VELKOR NOTE {vel_sendcommand generated a note in VELKOR}"},
        {2, TCL_ERROR, "vel_sendcommand generated a warning in VELKOR",
         "VELKOR WARNING {vel_sendcommand generated a warning in VELKOR}"},
        {3, TCL_ERROR, "vel_sendcommand generated an error in VELKOR",
         "VELKOR ERROR {vel_sendcommand generated an error in VELKOR}"},
        {4, TCL_ERROR, "vel_sendcommand generated an unknown action in VELKOR",
         "VELKOR UNKNOWN {vel_sendcommand generated unknown action in VELKOR}"},
        {-1, TCL_ERROR, "vel_sendcommand generated an unknown action in VELKOR",
         "VELKOR UNKNOWN {vel_sendcommand generated unknown action in VELKOR}"},
    };
    for (const StatusCase &c : cases) {
        host.defaultCommandStatus = c.status;
        // Each row must set its own code, so the one from the row before is wiped first.
        eval("set errorCode NONE");
        EXPECT_EQ(eval("vel_sendcommand k,1"), c.code) << c.status;
        EXPECT_EQ(result(), c.result) << c.status;
        EXPECT_EQ(errorCode(), c.errorCode) << c.status;
    }
}

TEST_F(SubmitTest, SendCommandWithoutWordsSendsNothingAndSucceeds)
{
    // Without words there is no line to send. The command reports the same success as status 0,
    // though the host was never asked.
    EXPECT_EQ(eval("vel_sendcommand"), TCL_OK);
    EXPECT_EQ(result(), "0");
    EXPECT_EQ(errorCode(), "VELKOR SUCCESS {vel_sendcommand was successful}");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SubmitTest, ScriptsCatchAHostWarning)
{
    host.commandStatus["k,1"] = 2;
    // Seen from a script, a host warning is an ordinary Tcl error: catch gives 1, the message is
    // the result text, and errorCode carries the severity for a script to branch on.
    EXPECT_EQ(eval("list [catch {vel_sendcommand k,1} message] $message $errorCode"), TCL_OK);
    EXPECT_EQ(result(), "1 {vel_sendcommand generated a warning in VELKOR} "
                        "{VELKOR WARNING {vel_sendcommand generated a warning in VELKOR}}");
}

TEST_F(SubmitTest, SendCommandBlockSubmitsAllAndCollectsTheFailures)
{
    // The middle line fails and the third is still submitted, so the block does not stop at the
    // first error. The block fails at the end with an empty result, and the messages are found as
    // a list at the start of errorInfo.
    host.commandStatus["k,2"] = 3;
    EXPECT_EQ(eval("vel_sendcommandblock {k,1 k,2 k,3}"), TCL_ERROR);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(host.commands, (std::vector<std::string>{"k,1", "k,2", "k,3"}));
    EXPECT_EQ(errorInfoStart(), "{vel_sendcommand generated an error in VELKOR}");
}

TEST_F(SubmitTest, SendCommandBlockWithoutFailuresReturnsEmpty)
{
    // A note, status 1, does not count as a failure. The block succeeds and the note leaves no
    // trace in its result.
    host.commandStatus["k,2"] = 1;
    EXPECT_EQ(eval("vel_sendcommandblock {{k,1} {k,2}}"), TCL_OK);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(host.commands, (std::vector<std::string>{"k,1", "k,2"}));
}

TEST_F(SubmitTest, SendCommandBlockCollectsEveryFailure)
{
    // Each failed line adds one list element, in order, so two warnings give two equal elements
    // and are not merged.
    host.defaultCommandStatus = 2;
    EXPECT_EQ(eval("vel_sendcommandblock {a b}"), TCL_ERROR);
    EXPECT_EQ(errorInfoStart(), "{vel_sendcommand generated a warning in VELKOR} "
                                "{vel_sendcommand generated a warning in VELKOR}");
}

struct CursorCase {
    const char *shape;
    int code;
};

TEST_F(SubmitTest, SetCursorTakesShapesZeroToThree)
{
    // The accepted shapes come first and end with 2, so the refused ones are tested against a
    // saved value that is known to have been set by the command.
    const CursorCase cases[] = {{"0", TCL_OK}, {"3", TCL_OK}, {"2", TCL_OK},
                                {"-1", TCL_ERROR}, {"4", TCL_ERROR}, {"x", TCL_ERROR}};
    for (const CursorCase &c : cases) {
        // The saved shape must survive a refusal unchanged, which needs its value from before the
        // call.
        int before = veltcl::state().savedCursor;
        host.clear();
        EXPECT_EQ(eval(std::string("vel_setcursor ") + c.shape), c.code) << c.shape;
        if (c.code == TCL_OK) {
            EXPECT_EQ(veltcl::state().savedCursor, std::stoi(c.shape));
            EXPECT_EQ(host.callsTo("GRCURS"), std::vector<std::string>{c.shape});
        } else {
            EXPECT_EQ(veltcl::state().savedCursor, before) << c.shape;
            EXPECT_TRUE(host.calls.empty()) << c.shape;
        }
    }
    // An integer out of range fails with an empty result, whereas a word gets Tcl's conversion
    // message.
    EXPECT_EQ(eval("vel_setcursor 4"), TCL_ERROR);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(eval("vel_setcursor x"), TCL_ERROR);
    EXPECT_EQ(result(), "expected integer but got \"x\"");
}

// The shape is set on the fake host alone, so the command has to ask the host for it.
TEST_F(SubmitTest, GetCursorAnswersTheHostsShape)
{
    host.cursor = 2;
    EXPECT_EQ(eval("vel_getcursor"), TCL_OK);
    EXPECT_EQ(result(), "2");
}

struct LevelCase {
    const char *level;
    int code;
    const char *velerrc;   // recorded arguments, or null when nothing is sent
};

TEST_F(SubmitTest, SendErrorPassesLevelsZeroToFour)
{
    // Both ends of the accepted range are tried, with the first value beyond the upper end. The
    // lower refusal is tested with -2, because -1 has a meaning of its own.
    const LevelCase cases[] = {
        {"0", TCL_OK, "0,text"}, {"2", TCL_OK, "2,text"},    {"4", TCL_OK, "4,text"},
        {"5", TCL_ERROR, nullptr}, {"-2", TCL_ERROR, nullptr}, {"two", TCL_ERROR, nullptr},
    };
    for (const LevelCase &c : cases) {
        host.clear();
        EXPECT_EQ(eval(std::string("vel_senderror ") + c.level + " text"), c.code) << c.level;
        // A row without recorded arguments expects an empty list, which proves that velerrc was
        // not called.
        std::vector<std::string> expected;
        if (c.velerrc) expected.push_back(c.velerrc);
        EXPECT_EQ(host.callsTo("velerrc"), expected) << c.level;
    }
    EXPECT_EQ(eval("vel_senderror 5 text"), TCL_ERROR);
    EXPECT_EQ(result(), "");
}

TEST_F(SubmitTest, SendErrorLevelMinusOneShowsTheMenuSystemsMessage)
{
    eval("namespace eval ::uidl {proc showmsg {on} {vel_writeout \"show $on\"}}");
    EXPECT_EQ(eval("vel_senderror -1 {look here}"), TCL_OK);
    EXPECT_EQ(result(), "");
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].args, "show 1");
    EXPECT_EQ(host.calls[1].function, "velerrc");
    EXPECT_EQ(host.calls[1].args, "1,look here");
    EXPECT_EQ(host.calls[2].args, "show 0");
}

TEST_F(SubmitTest, SendErrorLevelMinusOneWithoutTheMenuSystemStillSends)
{
    // No ::uidl::showmsg exists here. Its absence must neither stop the message nor leave an error
    // text in the result.
    EXPECT_EQ(eval("vel_senderror -1 note"), TCL_OK);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(host.callsTo("velerrc"), std::vector<std::string>{"1,note"});
}

TEST_F(SubmitTest, WriteOutPrintsItsTextsUnchanged)
{
    // Percent signs must come out as plain text, so the words cannot be used as format strings.
    // Tcl turns the last word into a line end. Each word is printed by its own call, with no blank
    // added between them.
    EXPECT_EQ(eval("vel_writeout {100% done} { %s%d} \\n"), TCL_OK);
    EXPECT_EQ(host.output, "100% done %s%d\n");
    EXPECT_EQ(host.callsTo("cVel_printf").size(), 3u);
}

struct CallCase {
    const char *script;
    const char *function;
    std::vector<std::string> args;
};

TEST_F(SubmitTest, GuiCommandsCallTheHost)
{
    // Some rows show values the script does not give. vel_loadhelp adds two ones. vel_hardcopy
    // calls the host twice, first with 0 and the settings, then with 1 and null texts, and it uses
    // 0 for omitted numbers. A printer name of 300 characters is cut to 255. Extra words for
    // vel_uidlpop and vel_flushevents are ignored, and the empty list in the last row means that
    // no command line is sent.
    const CallCase cases[] = {
        {"vel_menucommand 17", "cVelMenuCommand", {"17"}},
        {"vel_greygui 3 0", "Change_Sense", {"3,0"}},
        {"vel_loadhelp help.idx", "he_LoadNewHelpFile", {"help.idx,1,1"}},
        {"vel_uidlpop extra", "uidl_pop", {""}},
        {"vel_setresource font {Courier 10}", "cVelSetResource", {"font,Courier 10"}},
        {"vel_hardcopy lp ps /dev/lp0 2 1", "cVelSetHardCopy",
         {"0,lp,ps,/dev/lp0,2,1", "1,(null),(null),(null),0,0"}},
        {"vel_hardcopy lp ps /dev/lp0", "cVelSetHardCopy",
         {"0,lp,ps,/dev/lp0,0,0", "1,(null),(null),(null),0,0"}},
        {"vel_hardcopy [string repeat p 300] ps port 1 1", "cVelSetHardCopy",
         {"0," + std::string(255, 'p') + ",ps,port,1,1", "1,(null),(null),(null),0,0"}},
        {"vel_flushevents a b c", "cVelSendCommand", {}},
    };
    for (const CallCase &c : cases) {
        host.clear();
        EXPECT_EQ(eval(c.script), TCL_OK) << c.script;
        EXPECT_EQ(result(), "") << c.script;
        // Only calls to the named function are compared, so other host calls made by the same
        // command do not matter here.
        EXPECT_EQ(host.callsTo(c.function), c.args) << c.script;
    }
}

struct RefusalCase {
    const char *script;
    const char *result;
    const char *errorCode;   // null: not checked (Tcl's own conversion message)
};

TEST_F(SubmitTest, GuiCommandsRefuseMissingAndBadArguments)
{
    // Arguments are checked completely before the host is involved: even a bad number in the last
    // place of vel_hardcopy must leave the record empty. vel_setresource reports a missing value
    // as a VELKOR error, not as a usage message.
    const RefusalCase cases[] = {
        {"vel_hardcopy lp ps", "wrong # args: should be \"vel_hardcopy printer driver port\"",
         "TCL ERROR {wrong # args: should be \"vel_hardcopy printer driver port\"}"},
        {"vel_hardcopy lp ps port x", "expected integer but got \"x\"", nullptr},
        {"vel_setresource font", "vel_setresource generated an error in VELKOR",
         "VELKOR ERROR {vel_setresource generated an error in VELKOR}"},
        {"vel_menucommand one", "expected integer but got \"one\"", nullptr},
        {"vel_menucommand", "wrong # args: should be \"vel_menucommand id\"",
         "TCL ERROR {wrong # args: should be \"vel_menucommand id\"}"},
        {"vel_greygui 1 x", "expected integer but got \"x\"", nullptr},
        {"vel_senderror 2", "wrong # args: should be \"vel_senderror level message\"",
         "TCL ERROR {wrong # args: should be \"vel_senderror level message\"}"},
        {"vel_loadhelp", "wrong # args: should be \"vel_loadhelp file\"",
         "TCL ERROR {wrong # args: should be \"vel_loadhelp file\"}"},
    };
    for (const RefusalCase &c : cases) {
        host.clear();
        EXPECT_EQ(eval(c.script), TCL_ERROR) << c.script;
        EXPECT_EQ(result(), c.result) << c.script;
        if (c.errorCode) {
            EXPECT_EQ(errorCode(), c.errorCode) << c.script;
        }
        EXPECT_TRUE(host.calls.empty()) << c.script;
    }
}

} // namespace

namespace {

TEST_F(SubmitTest, TheTableHoldsEveryCommandAndTheBlockProcedure)
{
    // Tcl gives the names in no fixed order, so they are sorted before the comparison. A command
    // added to or removed from the tables has to be reflected in this list.
    EXPECT_EQ(eval("lsort [info commands vel_*]"), TCL_OK);
    EXPECT_EQ(result(),
              "vel_abbrcb vel_cleardbcb vel_cursorcb vel_evalexpr vel_exitdlgcb vel_finishcb "
              "vel_flushevents vel_getcursor vel_getdata vel_getfilter vel_getlist vel_getvalue "
              "vel_getvector vel_greygui vel_hardcopy vel_loadhelp vel_menucommand vel_mnrfshcb "
              "vel_sendcommand vel_sendcommandblock vel_senderror vel_setcursor vel_setresource "
              "vel_uidlpop vel_vozaviradav vel_writeout");
    // The block command is the one written as a Tcl procedure. The others are not procedures, so
    // they do not appear here.
    EXPECT_EQ(eval("info procs vel_*"), TCL_OK);
    EXPECT_EQ(result(), "vel_sendcommandblock");
}

// The two options alone would fill exactly 255 characters. With their blanks they need 200 + 1 +
// 55 + 1 = 257, so the refusal depends on the blanks being counted.
TEST_F(SubmitTest, ConverterOptionsMustFitIn255Characters)
{
    // Each option counts with a blank after it.
    EXPECT_EQ(eval("vel_vozaviradav [string repeat o 200] [string repeat p 55]"), TCL_ERROR);
    EXPECT_EQ(result(), "vel_vozaviradav maximum characters exceeded");
    EXPECT_EQ(errorCode(), "TCL ERROR {vel_vozaviradav maximum characters exceeded}");
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
