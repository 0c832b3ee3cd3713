// graphics_commands_test.cpp -- the graphics-window table.

#include "picking_fixture.h"

namespace {

using veltcl_test::PickingTest;

// Evaluates the graphics-window commands in the embedded Tk interpreter and compares their Tcl
// results with the calls the recording host receives. Refused arguments must be caught before the
// host is reached, so the error checks end by requiring an empty call list. The last two tests
// look at registration: the commands exist in an interpreter with Tk and are absent from a plain
// Tcl one.
TEST_F(PickingTest, GraphicsInfo)
{
    EXPECT_EQ(evalOk("vel_graphics_info 1"), "0");
    EXPECT_EQ(eval("vel_graphics_info 2"), TCL_ERROR);
    EXPECT_EQ(result, "bad info value \"2\": must be > 0 and < 2");
    // The error code is TK, ERROR and then the three pieces that make up the message. It can be
    // read by further scripts because a successful evaluation leaves ::errorCode as it was,
    // whereas result is overwritten by each one.
    EXPECT_EQ(evalOk("llength $::errorCode"), "5");
    EXPECT_EQ(evalOk("lrange $::errorCode 0 1"), "TK ERROR");
    EXPECT_EQ(evalOk("lindex $::errorCode 2"), "bad info value \"");
    EXPECT_EQ(evalOk("lindex $::errorCode 3"), "2");
    EXPECT_EQ(evalOk("lindex $::errorCode 4"), "\": must be > 0 and < 2");
    EXPECT_EQ(eval("vel_graphics_info one"), TCL_ERROR);
    EXPECT_EQ(result, "expected integer but got \"one\"");
    // Nothing was cleared during the test, so this covers the successful query too: it is answered
    // without the host.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PickingTest, GraphicsDynamic)
{
    struct Case {
        const char *script;
        std::vector<std::string> dynamic;
        std::vector<std::string> modelLight;
    };
    // A nonzero switch reaches the host as 1, as 7 does here. The object is matched without regard
    // to case but handed on as typed, and defaults to "model". Switching off makes no ModelLight
    // call, even with an object given.
    const Case cases[] = {
        {"vel_graphics_dynamic 1 LIGHT", {"1"}, {"LIGHT"}},
        {"vel_graphics_dynamic 1", {"1"}, {"model"}},
        {"vel_graphics_dynamic 7 Model", {"1"}, {"Model"}},
        {"vel_graphics_dynamic 0 light", {"0"}, {}},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(evalOk(c.script), "") << c.script;
        EXPECT_EQ(host.callsTo("cVelGraphics_Dynamic"), c.dynamic) << c.script;
        EXPECT_EQ(host.callsTo("cVelGraphics_ModelLight"), c.modelLight) << c.script;
    }

    host.clear();
    EXPECT_EQ(eval("vel_graphics_dynamic 1 camera"), TCL_ERROR);
    EXPECT_EQ(result, "bad option \"camera\": must be model or light");
    // Tcl braces the pieces that contain spaces; "camera" needs none.
    EXPECT_EQ(evalOk("lrange $::errorCode 2 end"), "{bad option \"} camera {\": must be model or light}");
    const char *usage = "wrong # args: should be \"vel_graphics_dynamic onoff ?object?\"";
    for (const char *script : {"vel_graphics_dynamic", "vel_graphics_dynamic 1 model x"}) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script;
        EXPECT_EQ(result, usage);
        // A usage error is one element of the error code, not split into pieces like the option
        // error.
        EXPECT_EQ(evalOk("lindex $::errorCode 2"), usage);
    }
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PickingTest, GraphicsWindowCommandsReachTheHost)
{
    // The answer is stored under 3, the first argument of the call below.
    host.findWindow[3] = 7;
    EXPECT_EQ(evalOk("vel_graphics_findwn 3 4"), "7");
    EXPECT_EQ(host.callsTo("cVelGraph_FindWn"), std::vector<std::string>{"3,4"});
    evalOk("vel_graphics_zoom fit");
    EXPECT_EQ(host.callsTo("cVelGraphics_Zoom"), std::vector<std::string>{"fit"});
    evalOk("vel_graphics_activewin 2");
    EXPECT_EQ(host.callsTo("cVelGraphics_ActiveWin"), std::vector<std::string>{"2"});
    evalOk("vel_graphics_rate 30");
    EXPECT_EQ(host.callsTo("cVelGraphics_Rate"), std::vector<std::string>{"30"});

    host.clear();
    // Eight characters, one more than the limit.
    EXPECT_EQ(eval("vel_graphics_zoom 12345678"), TCL_ERROR);
    EXPECT_EQ(result, "bad zoom word \"12345678\": at most 7 characters");
    EXPECT_EQ(eval("vel_graphics_findwn 3"), TCL_ERROR);
    EXPECT_EQ(result, "wrong # args: should be \"vel_graphics_findwn a b\"");
    EXPECT_EQ(eval("vel_graphics_rate"), TCL_ERROR);
    EXPECT_EQ(result, "wrong # args: should be \"vel_graphics_rate n\"");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PickingTest, TkInterpreterHasEveryPickingAndGraphicsCommand)
{
    const char *names[] = {
        "vel_pick_entity", "vel_pick_entitydone", "vel_pick_entitydump", "vel_pick_entitydumpdup",
        "vel_pick_entityinfo", "vel_pick_entityinqr", "vel_pick_entitynextdup",
        "vel_pick_entitypickall", "vel_pick_entityprevdup", "vel_pick_entityrange",
        "vel_pick_entityreset", "vel_pick_entityrestart", "vel_pick_xyz", "vel_pick_xyzdone",
        "vel_pick_xyzdump", "vel_pick_xyzinfo", "vel_pick_xyzinqr", "vel_pick_xyzadd",
        "vel_pick_xyzreset", "vel_graph_keycb", "vel_graphics_findwn", "vel_graphics_info",
        "vel_graphics_zoom", "vel_graphics_activewin", "vel_graphics_dynamic", "vel_graphics_rate",
    };
    for (const char *name : names)
        EXPECT_EQ(evalOk(std::string("info commands ") + name), name);
    // The names above show that no command is lacking; the totals of 19 and 7 show that there are
    // no others. The second pattern matches both vel_graph_keycb and the vel_graphics_ commands.
    EXPECT_EQ(evalOk("llength [info commands vel_pick_*]"), "19");
    EXPECT_EQ(evalOk("llength [info commands vel_graph*]"), "7");
}

TEST_F(PickingTest, PlainTclHasNoPickingOrGraphicsCommands)
{
    // SetUp has already started a Tk interpreter. It has to go before the GUI is switched off, so
    // that the next evaluation creates one without Tk.
    cVel_Tcl_Eval("~tcl,exit");
    setGui(false);
    cVel_Tcl_Eval("~tcl,set a 1");
    ASSERT_NE(veltcl::state().velInterp, nullptr);
    EXPECT_EQ(evalOk("info commands vel_pick_*"), "");
    EXPECT_EQ(evalOk("info commands vel_graph*"), "");
}

} // namespace
