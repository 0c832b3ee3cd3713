// picking_fixture.cpp -- the shared fixture of the picking tests.

#include "picking_fixture.h"

namespace veltcl_test {

// Starts the embedded Tk interpreter, evaluates scripts in it and plays the host's part by calling
// the registered picking callback. The interpreter is fetched from the library's state on each
// call, because tests end it and start another. The host is cleared last, so start-up calls do not
// count in the tests.
void PickingTest::SetUp()
{
    BridgeTest::SetUp();
    if (!haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    setGui(true);
    cVel_Tk_Main("~tk,update");
    ASSERT_TRUE(veltcl::state().tkInitialized) << host.output;
    host.clear();
}

int PickingTest::eval(const std::string &script)
{
    Tcl_Interp *interp = veltcl::state().velInterp;
    if (interp == nullptr) {
        result = "<no interpreter>";
        return TCL_ERROR;
    }
    int code = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    // Copied, because the next evaluation replaces the interpreter's own string.
    result = Tcl_GetStringResult(interp);
    return code;
}

std::string PickingTest::evalOk(const std::string &script)
{
    EXPECT_EQ(eval(script), TCL_OK) << script << ": " << result;
    return result;
}

std::string PickingTest::var(const std::string &name)
{
    Tcl_Interp *interp = veltcl::state().velInterp;
    const char *value = interp == nullptr ? nullptr : Tcl_GetVar(interp, name.c_str(), TCL_GLOBAL_ONLY);
    return value == nullptr ? "<unset>" : value;
}

void PickingTest::setWindowPosition(double x, int xStatus, double y, int yStatus)
{
    // The first field is the query's status and the third the position.
    host.values["active,,win,grph,xpos"] = {xStatus, 1, x, ""};
    host.values["active,,win,grph,ypos"] = {yStatus, 1, y, ""};
}

void PickingTest::report(int type, int button, int x, int y)
{
    PickEvent event{};
    event.EventType = type;
    event.MouseButton = button;
    event.ScreenX = x;
    event.ScreenY = y;
    report(event);
}

void PickingTest::report(const PickEvent &event)
{
    ASSERT_NE(host.pickProc, nullptr) << "no picking callback registered";
    // The callback takes a pointer to a modifiable event, so it gets a copy.
    PickEvent copy = event;
    host.pickProc(&copy);
}

} // namespace veltcl_test
