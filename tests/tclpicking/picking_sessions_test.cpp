// picking_sessions_test.cpp --
//
//	Picking across sessions and interpreters: links and picked lists left
//	behind by unfinished picks go with the interpreter, and the host's
//	stale callbacks do nothing afterwards. Run under AddressSanitizer,
//	these show that nothing dangles or leaks.

#include "picking_fixture.h"

namespace {

using veltcl_test::PickingTest;

TEST_F(PickingTest, RepeatedSessionsAndShutdownsLeaveNothing)
{
    setWindowPosition(40, 0, 60, 0);
    host.pickedFirst = {1, 2};
    host.pickedSecond = {3, 4};
    host.dupFirst = {5};
    host.dupSecond = {6};
    host.pickedXyz = {1, 2, 3};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round > 0) cVel_Tk_Main("~tk,update");
        ASSERT_TRUE(veltcl::state().tkInitialized);
        // A finished pick, a pick given up for another, one left open.
        evalOk("vel_pick_entity 1 2 3 4 5 6 7 first; vel_pick_entitydump; vel_pick_entitydumpdup");
        report(0, 0, 1, 2);
        evalOk("vel_pick_entitydone ::done");
        evalOk("vel_pick_entity 1 2 3 4 5 6 7 second; vel_pick_entitydump");
        evalOk("set second(entityList) rewritten");
        evalOk("vel_pick_xyz 1 2 3 4 third; vel_pick_xyzdump");
        report(1, 1, 3, 4);
        EXPECT_EQ(var("third(ScreenX)"), "3");
        evalOk("vel_pick_xyzdone ::done2; vel_pick_xyz 1 2 3 4 fourth; vel_pick_xyzdump");
        cVel_Tcl_Eval("~tcl,exit");
        EXPECT_EQ(veltcl::state().velInterp, nullptr);
        EXPECT_FALSE(veltcl::state().pickDoneLinked);
        // The host may still call what it was given.
        report(0, 0, 5, 6);
        KeyEvent key{};
        key.message = 0x102;
        key.wParam = 'a';
        if (host.keyProc != nullptr) host.keyProc(&key);
    }
}

TEST_F(PickingTest, NewInterpreterMovesItsMainWindowAgain)
{
    setWindowPosition(40, 0, 60, 0);
    evalOk("vel_pick_xyz 1 2 3 4 pk");
    report(0, 0, 1, 2);
    cVel_Tcl_Eval("~tcl,exit");
    cVel_Tk_Main("~tk,update");
    evalOk("rename wm _wm; proc wm {args} {lappend ::moves $args; uplevel 1 _wm $args}");
    evalOk("vel_pick_xyz 1 2 3 4 pk");
    report(0, 0, 1, 2);
    EXPECT_EQ(var("moves"), "{geometry . +40+60}");
}

} // namespace
