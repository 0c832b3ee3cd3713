// uidl_sim_test.cpp --
//
//	The converter as scripts reach it in the host: velkor-sim runs
//	vel_vozaviradav through ~tcl and prints the reports; a file that
//	cannot be read makes the Tcl command fail with the converter's text.

#include "uidl_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace uidltest;

namespace {

// runSim --
//   Runs velkor-sim on the macro text in the scratch directory, which also
//   stands in for the installation directory.
RunResult runSim(const ScratchDir &dir, const std::string &macro)
{
    writeFile("run.mac", macro);
    std::string command = "VELKOR182_DIR='" + dir.path().string() + "' VELKOR_SYSDIR=linux timeout 30 '"
        VELKOR_SIM "' --plugins '" PLUGIN_DIR "' run.mac >sim.out 2>&1";
    int status = std::system(command.c_str());
    return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile("sim.out")};
}

TEST(UidlSim, DisplayOptionPrintsTheReports)
{
    ScratchDir dir;
    writeFile("report_a.uidl", readFile(dataFile("report_a.uidl")));
    RunResult run = runSim(dir, "~tcl,vel_vozaviradav -E disp -f report_a.uidl\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, readFile(dataFile("report_a.out")));
    EXPECT_EQ(readFile("report_a.EUI"), readFile(dataFile("report_a.eui")));
}

TEST(UidlSim, MissingFileFailsTheTclCommand)
{
    ScratchDir dir;
    RunResult run = runSim(dir, "~tcl,puts [catch {vel_vozaviradav -f nofile.uidl} msg]\n"
                                "~tcl,puts $msg\n"
                                "~tcl,puts $errorCode\n");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, "1\nUnable to read file \"nofile.uidl\"\n"
                          "VELKOR ERROR {vel_vozaviradav generated an error in VELKOR}\n");
}

} // namespace
