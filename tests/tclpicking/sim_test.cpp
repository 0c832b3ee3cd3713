// sim_test.cpp --
//
//	Picking through velkor-sim: its *pick and *key commands play the user
//	at the graphics window, and the plug-in's scripts see the picks, the
//	pointer and the keys.

#include <cstdlib>

#include <gtest/gtest.h>

#include "child_process.h"
#include "scratch_directory.h"

namespace {

TEST(VelkorSimPicking, PicksGraphicsCallsAndKeysReachTheScripts)
{
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    std::string dataDir = std::string(VELKOR_TEST_DATA) + "/tclpicking";
    velkor_test::ScratchDirectory scratch("tclpicking_session_", false);
    std::string outPath = (scratch.path() / "picking.out").string();
    std::string command = "cd '" + dataDir + "' && VELKOR182_DIR='" VELKOR_TEST_DATA
                          "/tclbridge/install' VELKOR_SYSDIR=linux timeout 30 '" VELKOR_SIM
                          "' --gui --plugins '" PLUGIN_DIR "' picking.mac >'" + outPath + "' 2>'" + outPath +
                          ".err'";
    // Standard error holds only what the sanitizers say; a finding fails
    // the run.
    EXPECT_EQ(veltcl_test::runCommand(command), 0) << veltcl_test::readFile(outPath + ".err");
    // The Windows build runs the same macro for the same output.
    EXPECT_EQ(veltcl_test::readFile(outPath), veltcl_test::readFile(dataDir + "/picking.out"));
}

} // namespace
