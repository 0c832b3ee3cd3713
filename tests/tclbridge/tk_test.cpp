// tk_test.cpp --
//
//	The embedded Tk interpreter: serviced only through the host's event
//	service callback, shut down when its last window closes, and the
//	~tk/~eui rules around it. Needs an X display.

#include <cstdlib>

#include "bridge_fixture.h"

// After gtest: X11's None macro would break its headers.
#include <tk.h>

namespace {

using namespace veltcl;
using veltcl_test::BridgeTest;

// These tests drive an embedded Tk interpreter against a recording host. A command creates or
// reuses the one interpreter in state().velInterp, and recorded host calls, messages and Tcl
// globals show the outcome. Tk events run only when a test calls the registered callbacks, so
// waiting for one takes serviceUntil or host.callProc. The GUI goes on after the base set-up,
// because ~tk with the GUI off would run the shell.
class TkTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        setGui(true);
    }
};

TEST_F(TkTest, EmbeddedTkRunsOnlyWhenTheHostServicesIt)
{
    SKIP_WITHOUT_DISPLAY();
    cVel_Tk_Main("~tk,after 50 {set ::timerFired 1}; bind . <Map> {set ::mapped 1}");
    ASSERT_TRUE(host.messages.empty()) << host.messages[0].text;
    ASSERT_TRUE(state().tkInitialized);
    EXPECT_EQ(globalVar("vel_guiMode"), "1");
    EXPECT_EQ(host.callsTo("cVelSetKey"), std::vector<std::string>{"101,1"});
    EXPECT_EQ(host.callsTo("cVelSetProc"), std::vector<std::string>{"1,set"});
    EXPECT_EQ(host.callsTo("cVelSetProc2"), (std::vector<std::string>{"1,set", "2,set"}));

    // Tcl_Sleep blocks without entering the event loop. The 50 ms timer is therefore long overdue
    // after 200 ms, yet must still be unfired.
    Tcl_Sleep(200);
    EXPECT_EQ(globalVar("timerFired"), "<unset>");
    EXPECT_EQ(globalVar("mapped"), "<unset>");

    EXPECT_TRUE(serviceUntil([&] {
        return globalVar("timerFired") == "1" && globalVar("mapped") == "1";
    }));

    host.callProc2(1, const_cast<char *>("destroy ."));
    EXPECT_NE(state().velInterp, nullptr);   // the next service sees it
    host.callProc(1);
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_EQ(host.callsTo("cVelSetProc").back(), "1,null");
    EXPECT_EQ(Tk_GetNumMainWindows(), 0);
}

TEST_F(TkTest, CaughtExitOutlivesEventServiceUntilTheNextScriptCallback)
{
    SKIP_WITHOUT_DISPLAY();
    // The catch swallows the exit, so the script goes on and sets alive, but exitRequested stays
    // set. Event service leaves that mark alone; the next script callback acts on it, returning 0
    // and deleting the interpreter.
    cVel_Tk_Main("~tk,catch exit; set alive 1; after 20 {catch exit; set ::handled 1}");
    ASSERT_TRUE(state().exitRequested);
    EXPECT_TRUE(serviceUntil([&] { return globalVar("handled") == "1"; }));
    host.callProc(1);
    EXPECT_EQ(globalVar("alive"), "1");
    EXPECT_EQ(host.callProc2(1, const_cast<char *>("set later 1")), 0);
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TkTest, ExitInAnEventHandlerShutsDownSilently)
{
    SKIP_WITHOUT_DISPLAY();
    cVel_Tk_Main("~tk,after 20 exit");
    ASSERT_NE(state().velInterp, nullptr);
    EXPECT_TRUE(serviceUntil([] { return state().velInterp == nullptr; }));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Tk_GetNumMainWindows(), 0);
}

TEST_F(TkTest, LaterTkCommandsRestoreTheCursor)
{
    SKIP_WITHOUT_DISPLAY();
    cVel_Tk_Main("~tk,set a 1");
    state().savedCursor = 2;
    // Dropping the calls of the first command leaves only the second command's GRCURS, which must
    // carry the 2 planted above.
    host.clear();
    cVel_Tk_Main("~tk,set b 2");
    EXPECT_EQ(host.callsTo("GRCURS"), std::vector<std::string>{"2"});
    EXPECT_EQ(globalVar("b"), "2");
    // ~tcl reaches the same interpreter.
    cVel_Tcl_Eval("~tcl,set c [winfo exists .]");
    EXPECT_EQ(globalVar("c"), "1");
}

TEST_F(TkTest, TkAfterTclExitStartsTk)
{
    SKIP_WITHOUT_DISPLAY();
    cVel_Tcl_Eval("~tcl,set a 1");
    // The plain interpreter from ~tcl is reused here, so Tk stays uninitialized until an exit has
    // removed it.
    cVel_Tk_Main("~tk,set b 1");
    EXPECT_FALSE(state().tkInitialized);
    host.clear();
    cVel_Tcl_Eval("~tcl,exit");
    cVel_Tk_Main("~tk,set b 1");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(state().tkInitialized);
}

TEST_F(TkTest, EuiWithGuiOffThenOnMovesToTk)
{
    SKIP_WITHOUT_DISPLAY();
    setGui(false);
    cVel_Duriz_Entry("~eui");
    ASSERT_EQ(globalVar("veltclMenuStarted"), "1");
    ASSERT_FALSE(state().tkInitialized);
    Tcl_Interp *plain = state().velInterp;
    // The switch to Tk deletes this interpreter. Preserving it keeps its memory valid for
    // Tcl_InterpDeleted below, and the pointer is dead after Tcl_Release.
    Tcl_Preserve(plain);
    setGui(true);
    cVel_Duriz_Entry("~eui");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(state().tkInitialized);
    EXPECT_TRUE(Tcl_InterpDeleted(plain));
    Tcl_Release(plain);
    EXPECT_EQ(globalVar("veltclMenuStarted"), "1");
    EXPECT_EQ(globalVar("vel_guiMode"), "1");
}

TEST_F(TkTest, EuiPrefixCountsOnlyForTcl)
{
    SKIP_WITHOUT_DISPLAY();
    cVel_Tk_Main("~euix,set a 1");
    ASSERT_TRUE(state().tkInitialized);
    EXPECT_EQ(globalVar("veltclMenuStarted"), "<unset>");
    // Ending the first interpreter makes the next command start afresh, so the menu mark can come
    // only from ~eui.
    cVel_Tcl_Eval("~tcl,exit");
    cVel_Tk_Main("~eui,set a 1");
    EXPECT_EQ(globalVar("veltclMenuStarted"), "1");
}

TEST_F(TkTest, EuiInTkNeedsTheHostGui)
{
    SKIP_WITHOUT_DISPLAY();
    host.graphics[7] = -1;   // embedded, and not "off"
    cVel_Tk_Main("~eui,set a 1");
    EXPECT_TRUE(host.messages.empty());
    cVel_Tcl_Eval("~tcl,exit");
    host.graphics[7] = 0;
    host.graphics[19] = 1;
    cVel_Tk_Main("~eui,set a 1");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "~eui cannot be executed.  You must turn the VELKOR GUI on, \"/menu,on\".\n");
    EXPECT_EQ(state().velInterp, nullptr);
}

TEST_F(BridgeTest, TkWithoutDisplayFailsCleanly)
{
    const char *display = std::getenv("DISPLAY");
    // The value is copied because unsetenv may invalidate the string getenv returned; the pointer
    // then serves only as a null check.
    std::string saved = display == nullptr ? "" : display;
    unsetenv("DISPLAY");
    setGui(true);
    cVel_Tk_Main("~tk,set a 1");
    // DISPLAY comes back before the assertions, since a failing ASSERT returns at once and would
    // leave later tests in this process without it.
    if (display != nullptr) setenv("DISPLAY", saved.c_str(), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "tcl command \"set a 1\" generated a stack trace.\n"
                                     "Check the VELKOR output for details.\n");
    EXPECT_NE(host.output.find("DISPLAY"), std::string::npos) << host.output;
    EXPECT_EQ(state().velInterp, nullptr);
    EXPECT_EQ(host.callsTo("cVelSetProc").back(), "1,null");
}

} // namespace
