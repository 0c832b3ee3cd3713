// sim_test.cpp --
//
//	The command tables as the host's users reach them: velkor-sim runs a
//	session that defines parameters with host commands, reads them back
//	through the query commands and submits command lines, and the host's
//	output and its journal of command lines are compared with what the
//	session must give.

#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "scratch_directory.h"

namespace {

std::string dataFile(const char *name) { return std::string(VELKOR_TEST_DATA) + "/tclcommands/" + name; }

TEST(VelkorSimCommands, ASessionReadsItsParametersBackAndJournalsItsCommands)
{
    velkor_test::ScratchDirectory scratch("tclcommands_session_", false);
    std::string work = scratch.path().string() + "/";
    std::string journal = work + "session.journal";
    std::string output = work + "session.out";
    std::string command = "cd '" + work + "' && VELKOR182_DIR='" + work +
                          "' VELKOR_SYSDIR=linux timeout 30 '" VELKOR_SIM "' --journal '" + journal +
                          "' --plugins '" PLUGIN_DIR "' '" + dataFile("host_session.mac") + "' >'" +
                          output + "' 2>&1";
    EXPECT_EQ(veltcl_test::runCommand(command), 0);
    EXPECT_EQ(veltcl_test::readFile(output), veltcl_test::readFile(dataFile("host_session.out")));
    EXPECT_EQ(veltcl_test::readFile(journal), veltcl_test::readFile(dataFile("host_session.journal")));
}

} // namespace
