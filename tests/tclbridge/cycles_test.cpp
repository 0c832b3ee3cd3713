// cycles_test.cpp --
//
//	Many interpreters in one process: each fresh one without the old
//	variables, and the heap in use stops growing after the first cycles.
//	Under AddressSanitizer this also checks every cycle for memory errors.

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime; its header does not come with every compiler.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "bridge_fixture.h"

namespace {

using namespace veltcl;
using veltcl_test::BridgeTest;

// heapInUse --
//   Bytes of heap in use now.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class CycleTest : public BridgeTest {
protected:
    // cycles --
    //   Twenty create/shutdown cycles through the given entry; returns the
    //   growth of the heap between the fifth and the last cycle.
    long cycles(int (*entry)(const char *))
    {
        size_t warm = 0;
        for (int cycle = 1; cycle <= 20; ++cycle) {
            std::string text = "~tcl,set seen [info exists ::old]; set ::old " +
                               std::to_string(cycle) + "; set ::data [string repeat x 10000]";
            entry(text.c_str());
            // The host services an embedded Tk interpreter from its loop;
            // unserviced, the X events of every cycle would pile up in
            // Xlib's queue.
            host.callProc(1);
            EXPECT_EQ(globalVar("seen"), "0") << "cycle " << cycle;
            EXPECT_EQ(globalVar("old"), std::to_string(cycle));
            cVel_Tcl_Eval("~tcl,exit");
            EXPECT_EQ(state().velInterp, nullptr);
            // What the recording host keeps would grow with every cycle.
            EXPECT_TRUE(host.messages.empty()) << host.messages[0].text;
            host.clear();
            if (cycle == 5) warm = heapInUse();
        }
        return static_cast<long>(heapInUse()) - static_cast<long>(warm);
    }
};

// Far less than one interpreter's worth per cycle.
constexpr long kAllowedGrowth = 16 * 1024;

TEST_F(CycleTest, PlainTclInterpretersComeAndGo)
{
    EXPECT_LT(cycles(cVel_Tcl_Eval), kAllowedGrowth);
}

TEST_F(CycleTest, TkInterpretersComeAndGo)
{
    SKIP_WITHOUT_DISPLAY();
    setGui(true);
    EXPECT_LT(cycles(cVel_Tk_Main), kAllowedGrowth);
}

} // namespace
