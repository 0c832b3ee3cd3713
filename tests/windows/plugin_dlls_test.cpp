// plugin_dlls_test.cpp -- velkor-sim.exe loads each plug-in DLL with
// LoadLibrary when its tilde command first comes, and the plug-in calls the
// host API back in the executable.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"

namespace fs = std::filesystem;

namespace {

class PluginDlls : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        directory_ = fs::temp_directory_path() /
                     ("plugin dlls " + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(directory_);
    }

    // Runs velkor-sim on the input lines; its output, or "" when it failed.
    static std::string runHost(const std::string &input)
    {
        std::ofstream("input.txt") << input;
        std::string program = fs::absolute(VELKOR_SIM_PATH).make_preferred().string();
        if (platform::runCommandLine("\"" + program + "\" input.txt > output.txt") != 0) return "";
        std::ifstream in("output.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path previous_, directory_;
};

TEST_F(PluginDlls, CifImportWritesItsNeutralFile)
{
    fs::copy_file(CIF_FIXTURE, "chip.cif");
    std::string output = runHost("/clear\n~CIFIN,chip,cif\n");
    EXPECT_NE(output.find("   --- Input File: chip.cif\n   --- Output File: chip.hgf\n"), std::string::npos)
        << output;
    EXPECT_TRUE(fs::exists("chip.hgf"));
    EXPECT_EQ(output.find("Cannot load"), std::string::npos) << output;
}

#ifdef WITH_TCL_PLUGIN
TEST_F(PluginDlls, TclScriptsDriveTheHost)
{
    ::_putenv_s("VELKOR182_DIR", "C:\\velkor\\v182");
    ::_putenv_s("VELKOR_SYSDIR", "winx64");
    std::string output = runHost("~tcl,puts \"Tcl [info patchlevel]\"\n"
                                 "~tcl,vel_sendcommand /COM,sent from Tcl\n");
    EXPECT_NE(output.find("Tcl 8.6."), std::string::npos) << output;
    EXPECT_NE(output.find("sent from Tcl"), std::string::npos) << output;
}
#endif

} // namespace
