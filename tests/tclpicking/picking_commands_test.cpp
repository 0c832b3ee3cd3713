// picking_commands_test.cpp --
//
//	The picking table: what reaches the host, the dumps and their linked
//	list elements, the done commands and the done variable, and the
//	argument checks.

#include "picking_fixture.h"

namespace {

using veltcl_test::PickingTest;

// Follows a pick from the Tcl command to the host and back. A pick command names an array, the
// dump commands turn the host's picked lists into text linked to elements of that array, and a
// done command unlinks them and may link a variable for vwait. The link state is kept in
// veltcl::state(), which outlives single commands, so the order of pick, dump and done matters in
// these tests. The remaining tests cover argument passing, and refusals that must leave the host
// uncalled.
TEST_F(PickingTest, EntityDumpAfterTwoPicksIsLinked)
{
    // The two lists are paired by position, so 11 goes with 1 and 12 with -3. The expected text
    // has a blank after each pair, the last one included.
    host.pickedFirst = {11, 12};
    host.pickedSecond = {1, -3};
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk");
    EXPECT_EQ(evalOk("vel_pick_entitydump"), "{11 1} {12 -3} ");
    EXPECT_EQ(var("pk(entityList)"), "{11 1} {12 -3} ");

    // A script may write the element (Tcl then owns a new text); the next
    // dump replaces it.
    evalOk("set pk(entityList) changed");
    EXPECT_EQ(var("pk(entityList)"), "changed");
    host.pickedFirst = {5};
    host.pickedSecond = {2};
    EXPECT_EQ(evalOk("vel_pick_entitydump"), "{5 2} ");
    EXPECT_EQ(var("pk(entityList)"), "{5 2} ");

    // Duplicates come from their own pair of lists and fill a separate element, so this dump does
    // not disturb entityList.
    host.dupFirst = {7, 8, 9};
    host.dupSecond = {0, 0, 1};
    EXPECT_EQ(evalOk("vel_pick_entitydumpdup"), "{7 0} {8 0} {9 1} ");
    EXPECT_EQ(var("pk(duplicateList)"), "{7 0} {8 0} {9 1} ");

    // Done unlinks the lists: the elements keep their last text.
    evalOk("vel_pick_entitydone");
    EXPECT_EQ(host.callsTo("cVelPick_EntityDone").size(), 1u);
    // Emptying the host's lists shows that the element holds its own text and does not read the
    // host again.
    host.pickedFirst.clear();
    host.pickedSecond.clear();
    EXPECT_EQ(var("pk(entityList)"), "{5 2} ");
}

TEST_F(PickingTest, EmptyDumpIsEmpty)
{
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk");
    EXPECT_EQ(evalOk("vel_pick_entitydump"), "");
    EXPECT_EQ(var("pk(entityList)"), "");
}

TEST_F(PickingTest, DoneCommandsRefuseAVariableThatCannotBeLinked)
{
    // A vwait on an array that stayed unlinked would never wake.
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk; array set waits {a 1}");
    for (const std::string done : {"vel_pick_entitydone", "vel_pick_xyzdone"}) {
        host.clear();
        EXPECT_EQ(eval(done + " waits"), TCL_ERROR) << done;
        // Searching backwards from position 0 makes this a prefix test; what follows the prefix is
        // Tcl's own reason.
        EXPECT_EQ(result.rfind(done + ": cannot link the done variable \"waits\": ", 0), 0u)
            << result;
        EXPECT_EQ(evalOk("lrange $::errorCode 0 1"), "TK ERROR") << done;
        EXPECT_FALSE(veltcl::state().pickDoneLinked) << done;
        EXPECT_TRUE(host.calls.empty()) << done;   // picking goes on
    }
    // The refusals left the pick open, so the same command still succeeds with a variable that can
    // be linked.
    evalOk("vel_pick_entitydone ::finished");
    EXPECT_TRUE(veltcl::state().pickDoneLinked);
}

TEST_F(PickingTest, DumpBeforeAnyPickLinksNoElement)
{
    host.pickedFirst = {3};
    host.pickedSecond = {4};
    EXPECT_EQ(evalOk("vel_pick_entitydump"), "{3 4} ");
    EXPECT_EQ(evalOk("vel_pick_xyzdump"), "");
    // Without a pick there is no array name. Linking anyway would create an element of an array
    // with an empty name, which these two checks rule out.
    EXPECT_EQ(evalOk("array exists {}"), "0");
    EXPECT_EQ(evalOk("info exists {(entityList)}"), "0");
}

TEST_F(PickingTest, XyzDumpIsLinked)
{
    evalOk("vel_pick_xyz 1 0 0 0 loc");
    // Six numbers make two points. Each is written with six significant digits, so 12345678
    // becomes 1.23457e+07 and 2 stays without a decimal point.
    host.pickedXyz = {1.5, 2, -3, 1e-7, 0, 12345678};
    EXPECT_EQ(evalOk("vel_pick_xyzdump"), "{1.5 2 -3} {1e-07 0 1.23457e+07} ");
    EXPECT_EQ(var("loc(xyzList)"), "{1.5 2 -3} {1e-07 0 1.23457e+07} ");
    evalOk("vel_pick_xyzdone");
    EXPECT_EQ(host.callsTo("cVelPick_XYZDone").size(), 1u);
}

TEST_F(PickingTest, DoneVariableWakesVwaitOnceTheHostReportsKey14)
{
    Tcl_Interp *interp = veltcl::state().velInterp;
    // What the host does when picking has finished: key 14 reads 1 and it
    // services the interpreter's events.
    auto hostFinishes = [](ClientData data, Tcl_Interp *, int, const char *[]) -> int {
        // The lambdas capture nothing, as Tcl needs plain function pointers; the host arrives
        // through the client data instead.
        auto *backend = static_cast<velhost::RecordingBackend *>(data);
        // Key 14 must read 1 before the service call, which is where the library looks at it.
        backend->uiInquiries[14] = 1;
        backend->callProc(1);
        return TCL_OK;
    };
    Tcl_CreateCommand(interp, "hostFinishes", hostFinishes, &host, nullptr);
    auto hostServices = [](ClientData data, Tcl_Interp *, int, const char *[]) -> int {
        static_cast<velhost::RecordingBackend *>(data)->callProc(1);
        return TCL_OK;
    };
    Tcl_CreateCommand(interp, "hostServices", hostServices, &host, nullptr);

    evalOk("vel_pick_entity 1 2 3 4 5 6 7 pk");
    report(0, 0, 10, 20);
    evalOk("vel_pick_entitydone ::finished");
    EXPECT_EQ(host.callsTo("cVelPick_EntityDone").size(), 1u);
    EXPECT_TRUE(veltcl::state().pickDoneLinked);
    // Linking gives the variable the value of pickDone at once, here 0.
    EXPECT_EQ(var("finished"), "0");

    // The event elements are unlinked: later reports leave them alone.
    report(0, 0, 99, 98);
    EXPECT_EQ(var("pk(ScreenX)"), "10");

    // Servicing without key 14 does not touch the variable.
    evalOk("trace add variable ::finished write {apply {args {incr ::writes}}}");
    evalOk("hostServices");
    // The trace was added after linking, so the write made by the link itself is not counted, and
    // the counter does not exist yet.
    EXPECT_EQ(var("writes"), "<unset>");

    // The host finishes from a timer, so that vwait is already waiting when the write comes. The
    // guard bounds the wait and is cancelled afterwards, so that it cannot fire during the later
    // steps.
    evalOk("after 20 hostFinishes\n"
           "set ::guard [after 3000 {set ::finished timeout}]\n"
           "vwait ::finished\n"
           "after cancel $::guard");
    // The value is 0 before and after: vwait wakes on the write, not on a change. One write in all
    // means the variable is touched once.
    EXPECT_EQ(var("finished"), "0");
    EXPECT_EQ(var("writes"), "1");

    // The next pick unlinks the done variable.
    host.uiInquiries[14] = 0;
    evalOk("vel_pick_xyz 1 2 3 4 pk");
    EXPECT_FALSE(veltcl::state().pickDoneLinked);
    evalOk("set ::finished 5");
    // Once unlinked, the script's 5 stays in the Tcl variable and does not reach the library's
    // field.
    EXPECT_EQ(veltcl::state().pickDone, 0);
}

TEST_F(PickingTest, CommandsReachTheHost)
{
    // One stored answer serves both inquiry commands, and it survives the clear in the loop.
    host.pickInquiries[5] = 42;
    struct Case {
        const char *script;
        const char *function;
        const char *args;
        const char *result;
    };
    // The range command turns its second argument into 0 or 1 and inserts the item count: "1 5 10
    // 11 12" arrives as 1, 1, 3 and the three items. Restart passes a 0 that the script does not
    // give. For the key callback the host records only that one was set, not the window.
    const Case cases[] = {
        {"vel_pick_entityinfo 3 4", "cVelPick_EntityInfo", "3,4", ""},
        {"vel_pick_entityinqr 5", "cVelPick_EntityInqr", "5", "42"},
        {"vel_pick_entitynextdup", "cVelPick_EntityNextDup", "", ""},
        {"vel_pick_entitypickall", "cVelPick_EntityPickAll", "", ""},
        {"vel_pick_entityprevdup", "cVelPick_EntityPrevDup", "", ""},
        {"vel_pick_entityrange 1 5 10 11 12", "cVelPick_EntityRange", "1,1,3,10,11,12", ""},
        {"vel_pick_entityrange 2 0 7", "cVelPick_EntityRange", "2,0,1,7", ""},
        {"vel_pick_entityreset", "cVelPick_EntityReset", "", ""},
        {"vel_pick_entityrestart", "cVelPick_EntityRestart", "0", ""},
        {"vel_pick_xyzinfo 6 7", "cVelPick_XYZInfo", "6,7", ""},
        {"vel_pick_xyzinqr 5", "cVelPick_XYZInqr", "5", "42"},
        {"vel_pick_xyzadd 1 2.5 -3e2", "cVelPick_XYZAdd", "1,2.5,-300", ""},
        {"vel_pick_xyzreset", "cVelPick_XYZReset", "", ""},
        {"vel_graph_keycb 1a2b", "cVelGraph_KeyEvent", "set", ""},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(evalOk(c.script), c.result) << c.script;
        EXPECT_EQ(host.callsTo(c.function), std::vector<std::string>{c.args}) << c.script;
    }
}

TEST_F(PickingTest, ArgumentErrors)
{
    struct Case {
        const char *script;
        const char *result;
    };
    // An entity pick takes exactly seven integers and a name, so six and eight are both refused; a
    // location pick takes four and a name. A range needs at least one item after its first two
    // arguments.
    const Case cases[] = {
        {"vel_pick_entity 1 2 3 4 5 6 pk", "vel_pick_entity with wrong number of arguments"},
        {"vel_pick_entity 1 2 3 4 5 6 7 8 pk", "vel_pick_entity with wrong number of arguments"},
        {"vel_pick_xyz 1 2 3 pk", "vel_pick_xyz with wrong number of arguments"},
        {"vel_pick_entityrange 1 2", "vel_pick_entityrange with wrong number of arguments"},
        {"vel_pick_xyzadd 1 2", "vel_pick_xyzadd with wrong number of arguments"},
        {"vel_pick_xyzadd 1 2 3 4", "vel_pick_xyzadd with wrong number of arguments"},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(eval(c.script), TCL_ERROR) << c.script;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(evalOk("lrange $::errorCode 0 1"), "TK ERROR") << c.script;
        EXPECT_EQ(evalOk("lindex $::errorCode 2"), c.result) << c.script;
        EXPECT_TRUE(host.calls.empty()) << c.script;
    }
    // Numbers that do not convert fail with Tcl's own message.
    EXPECT_EQ(eval("vel_pick_entity 1 2 x 4 5 6 7 pk"), TCL_ERROR);
    EXPECT_EQ(result, "expected integer but got \"x\"");
    EXPECT_EQ(eval("vel_pick_xyzadd 1 y 3"), TCL_ERROR);
    EXPECT_EQ(result, "expected floating-point number but got \"y\"");
    EXPECT_EQ(eval("vel_pick_entityinfo 1"), TCL_ERROR);
    EXPECT_EQ(result, "wrong # args: should be \"vel_pick_entityinfo a b\"");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PickingTest, LimitsAreRefused)
{
    std::string range = "vel_pick_entityrange 1 1";
    // Items 0 to 79 fill the limit of 80 exactly; the extra "80" below is the 81st.
    for (int k = 0; k < 80; ++k) range += " " + std::to_string(k);
    evalOk(range);
    EXPECT_EQ(host.callsTo("cVelPick_EntityRange").size(), 1u);
    EXPECT_EQ(eval(range + " 80"), TCL_ERROR);
    EXPECT_EQ(result, "vel_pick_entityrange with more than 80 items");

    // 255 characters is the longest name accepted, for the array as well as for the done variable;
    // the added "b" makes 256.
    std::string name(255, 'a');
    evalOk("vel_pick_entity 1 2 3 4 5 6 7 " + name);
    evalOk("vel_pick_entitydone " + std::string(255, 'd'));
    EXPECT_TRUE(veltcl::state().pickDoneLinked);
    // The accepted commands above did call the host, so their calls are dropped before the
    // refusals are checked.
    host.clear();
    EXPECT_EQ(eval("vel_pick_entity 1 2 3 4 5 6 7 " + name + "b"), TCL_ERROR);
    EXPECT_EQ(result, "vel_pick_entity: array name longer than 255 characters");
    EXPECT_EQ(eval("vel_pick_xyzdone " + name + "b"), TCL_ERROR);
    EXPECT_EQ(result, "vel_pick_xyzdone: variable name longer than 255 characters");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(PickingTest, ScalarArrayNameFailsWithTclsReason)
{
    evalOk("set scalar 1");
    EXPECT_EQ(eval("vel_pick_entity 1 2 3 4 5 6 7 scalar"), TCL_ERROR);
    EXPECT_NE(result.find("variable isn't array"), std::string::npos) << result;
    // The array is linked before the host is called, so a failed link starts no pick.
    EXPECT_TRUE(host.callsTo("cVelPick_Entity").empty());
    EXPECT_EQ(var("scalar"), "1");
}

} // namespace
