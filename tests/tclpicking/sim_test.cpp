// sim_test.cpp --
//
//	Picking through velkor-sim: its *pick and *key commands play the user
//	at the graphics window, and the plug-in's scripts see the picks, the
//	pointer and the keys.

#include <cstdlib>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

TEST(VelkorSimPicking, PicksGraphicsCallsAndKeysReachTheScripts)
{
    if (!veltcl_test::haveDisplay()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    std::string dataDir = std::string(VELKOR_TEST_DATA) + "/tclpicking";
    std::string outPath = testing::TempDir() + "veltcl_sim_picking.out";
    std::string command = "cd '" + dataDir + "' && VELKOR182_DIR='" VELKOR_TEST_DATA
                          "/tclbridge/install' VELKOR_SYSDIR=linux timeout 30 '" VELKOR_SIM
                          "' --gui --plugins '" PLUGIN_DIR "' picking.mac >'" + outPath + "' 2>'" + outPath +
                          ".err'";
    // Standard error holds only what the sanitizers say; a finding fails
    // the run.
    EXPECT_EQ(veltcl_test::runCommand(command), 0) << veltcl_test::readFile(outPath + ".err");
    EXPECT_EQ(veltcl_test::readFile(outPath),
              "GUI: entity picking started (1, 2, 3, 4, 5, 6, 7)\n"
              "motion 10 20\n"
              "press 1 at 10 20\n"
              "press 1 at 10 20\n"
              "dump {42 3} {43 5} | 100 200 2\n"
              "GUI: entity picking done, 2 picked\n"
              "finished: {42 3} {43 5} \n"
              " *** WARNING ***\n"
              "*PICK: no pick is running.\n"
              "GUI: location picking started (1, 0, 0, 0)\n"
              "motion 5 6\n"
              "press 1 at 5 6\n"
              "xyz {1.5 2 3} | 1.5 100 200\n"
              "GUI: location picking done, 1 picked\n"
              "GUI: dynamic mode on\n"
              "GUI: dynamic object LIGHT\n"
              "GUI: zoom fit\n"
              "GUI: key callback registered\n"
              "entry: Hi there\n");
}

} // namespace
