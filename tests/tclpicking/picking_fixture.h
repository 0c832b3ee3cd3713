// picking_fixture.h --
//
//	What the picking tests share: an embedded Tk interpreter started the
//	way the host starts one, scripts evaluated in it, and pointer reports
//	sent through the picking callback the library gave the host.

#ifndef VELTCL_TEST_PICKING_FIXTURE_H
#define VELTCL_TEST_PICKING_FIXTURE_H

#include <string>

#include "bridge_fixture.h"

namespace veltcl_test {

class PickingTest : public BridgeTest {
protected:
    // SetUp --
    //   A live embedded Tk interpreter with "." on the screen, or a skip
    //   without a display.
    void SetUp() override;

    // eval --
    //   Evaluates a script at global level; returns its completion code and
    //   leaves its result in result.
    int eval(const std::string &script);
    // evalOk --
    //   The script's result; the test fails when the script fails.
    std::string evalOk(const std::string &script);
    // var --
    //   The value of a global variable or array element, or "<unset>".
    std::string var(const std::string &name);

    // setWindowPosition --
    //   The graphics window's position as the host's queries answer it;
    //   status above 1 makes a query fail.
    void setWindowPosition(double x, int xStatus, double y, int yStatus);
    // report --
    //   One pointer report of the given type through the host's callback.
    void report(int type, int button, int x, int y);
    void report(const PickEvent &event);

    std::string result;
};

} // namespace veltcl_test

#endif
