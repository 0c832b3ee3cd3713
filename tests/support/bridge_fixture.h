// bridge_fixture.h --
//
//	What the tests of the Tcl/Tk bridge share: a recording host, the test
//	installation in the environment, and a shutdown after every test.

#ifndef VELTCL_TEST_BRIDGE_FIXTURE_H
#define VELTCL_TEST_BRIDGE_FIXTURE_H

#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "entry_points.h"
#include "interp_life.h"
#include "library_state.h"
#include "recording_backend.h"

namespace veltcl_test {

// dataPath --
//   A path under tests/data/tclbridge.
std::string dataPath(const std::string &relative);

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // globalVar --
    //   The value of a global variable of the live interpreter, or
    //   "<unset>".
    std::string globalVar(const char *name);

    // setGui --
    //   Sets the host's graphics keys to say the GUI is on (embedded Tk)
    //   or off.
    void setGui(bool on);

    // serviceUntil --
    //   Services the embedded Tk interpreter as the host does, until the
    //   condition holds or two seconds have passed; returns the condition.
    template <typename Condition> bool serviceUntil(Condition condition);

    velhost::RecordingBackend host;
};

template <typename Condition> bool BridgeTest::serviceUntil(Condition condition)
{
    for (int round = 0; round < 200 && !condition(); ++round) {
        host.callProc(1);
        Tcl_Sleep(10);
    }
    return condition();
}

#define SKIP_WITHOUT_DISPLAY() \
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)"

} // namespace veltcl_test

#endif
