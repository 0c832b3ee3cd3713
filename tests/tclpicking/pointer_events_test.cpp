// pointer_events_test.cpp --
//
//	Pointer reports while picking runs: the Tk events they become on ".",
//	the linked array that mirrors them, and "." following the graphics
//	window's position.

#include <cmath>

#include "picking_fixture.h"

namespace {

using veltcl_test::PickingTest;

// Counts the moves of "." by wrapping wm; each move is {. +x+y}.
const char kCountMoves[] =
    "rename wm _wm\n"
    "proc wm {args} {\n"
    "    if {[lindex $args 0] eq \"geometry\"} {lappend ::moves [lrange $args 1 end]}\n"
    "    uplevel 1 _wm $args\n"
    "}\n";

class PointerEventsTest : public PickingTest {
protected:
    void SetUp() override
    {
        PickingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        evalOk(kCountMoves);
        setWindowPosition(100, 0, 200, 0);
    }
};

TEST_F(PointerEventsTest, MotionReachesBindingAndArray)
{
    evalOk("bind . <Motion> {lappend ::motion %x %y}\n"
           "bind . <ButtonPress-1> {lappend ::press %b %x %y}\n"
           "bind . <ButtonRelease-1> {lappend ::release %b %x %y}\n"
           "trace add variable pk(ScreenX) write {apply {args {incr ::traced}}}\n"
           "vel_pick_entity 1 2 3 4 5 6 7 pk");
    EXPECT_EQ(result, "");
    EXPECT_EQ(host.callsTo("cVelPick_Entity"), std::vector<std::string>{"1,2,3,4,5,6,7,set"});
    // Linking sets the elements from the last report at once.
    EXPECT_EQ(evalOk("info exists pk(ScreenX)"), "1");
    EXPECT_EQ(var("traced"), "1");
    evalOk("unset ::traced");

    PickEvent event{};
    event.ScreenX = 10;
    event.ScreenY = 20;
    event.ButtonMask = 4;
    event.EntityNumber = 17;
    event.EntityType = 3;
    event.GlobalX = 1.5;
    event.GlobalY = -2.25;
    event.GlobalZ = 3;
    event.WpX = 0.5;
    event.WpY = 0.125;
    host.clear();
    report(event);
    EXPECT_EQ(var("motion"), "10 20");
    EXPECT_EQ(var("traced"), "1");
    const char *expected[][2] = {
        {"EventType", "0"}, {"MouseButton", "0"}, {"ButtonMask", "4"}, {"ScreenX", "10"},
        {"ScreenY", "20"}, {"EntityNumber", "17"}, {"EntityType", "3"}, {"GlobalX", "1.5"},
        {"GlobalY", "-2.25"}, {"GlobalZ", "3.0"}, {"WpX", "0.5"}, {"WpY", "0.125"},
    };
    for (const auto &element : expected)
        EXPECT_EQ(var(std::string("pk(") + element[0] + ")"), element[1]) << element[0];

    // The position queries run with the GUI setting off, and it comes back.
    std::vector<std::string> hostCalls;
    for (const auto &call : host.calls) hostCalls.push_back(call.function + " " + call.args);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{
                             "GRINQR 7", "GRINFO 7,0", "cVelGetValue active,,win,grph,xpos",
                             "cVelGetValue active,,win,grph,ypos", "GRINFO 7,1"}));

    report(1, 1, 10, 20);
    EXPECT_EQ(var("press"), "1 10 20");
    EXPECT_EQ(var("pk(EventType)"), "1");
    EXPECT_EQ(var("pk(MouseButton)"), "1");
    report(2, 1, 12, 22);
    EXPECT_EQ(var("release"), "1 12 22");
    EXPECT_EQ(var("traced"), "3");
    // Event types without a Tk event still update the array.
    report(9, 0, 30, 40);
    EXPECT_EQ(var("pk(EventType)"), "9");
    EXPECT_EQ(var("motion"), "10 20");
}

TEST_F(PointerEventsTest, ReportsAtAnUnchangedPositionMoveOnce)
{
    evalOk("vel_pick_xyz 1 2 3 4 pk");
    EXPECT_EQ(host.callsTo("cVelPick_XYZ"), std::vector<std::string>{"1,2,3,4,set"});
    report(0, 0, 10, 20);
    report(0, 0, 11, 21);
    EXPECT_EQ(var("moves"), "{. +100+200}");
    EXPECT_EQ(evalOk("string match *+100+200 [_wm geometry .]"), "1");

    // The y query fails: y stays where it was, x follows.
    setWindowPosition(150, 0, 999, 3);
    report(0, 0, 12, 22);
    EXPECT_EQ(var("moves"), "{. +100+200} {. +150+200}");
    // Status 1 is a note: the value counts.
    setWindowPosition(150, 1, 250, 1);
    report(0, 0, 12, 22);
    EXPECT_EQ(var("moves"), "{. +100+200} {. +150+200} {. +150+250}");
}

TEST_F(PointerEventsTest, NanPositionCountsAsChanged)
{
    evalOk("vel_pick_xyz 1 2 3 4 pk");
    setWindowPosition(std::nan(""), 0, 200, 0);
    report(0, 0, 10, 20);
    report(0, 0, 10, 20);
    EXPECT_EQ(evalOk("llength $::moves"), "2");
    EXPECT_EQ(var("pk(ScreenY)"), "20");
}

TEST_F(PointerEventsTest, ReportsKeepTheRunningCommandsResult)
{
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk");
    // A report that arrives while a command runs leaves its result alone.
    Tcl_Interp *interp = veltcl::state().velInterp;
    Tcl_SetObjResult(interp, Tcl_NewStringObj("running", -1));
    report(0, 0, 10, 20);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "running");
}

} // namespace
