// neutral_file_platforms_test.cpp -- a ~CIFIN run writes the same neutral
// file on every platform: the expected file was written by the Linux build,
// and the Windows build must match it apart from its "\r\n" line ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cif_commands.h"
#include "recording_backend.h"
#include "scratch_directory.h"

namespace cifimport {
namespace {

namespace fs = std::filesystem;

// readWithoutReturns --
//   The whole file as bytes, without any '\r'.
std::string readWithoutReturns(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    std::erase(bytes, '\r');
    return bytes;
}

TEST(NeutralFilePlatforms, SameFileAsTheLinuxBuildWrote)
{
    velkor_test::ScratchDirectory directory("cif_platforms_");
    fs::copy_file(fs::path(CIFIMPORT_TEST_DATA) / "platforms.cif", directory.path() / "platforms.cif");

    velhost::RecordingBackend host;
    host.values["active,0,route"] = {0, 1, 17, ""};
    host.expressions["_cifsf"] = {0, 1, 0.0001, ""};
    host.expressions["_numciflays"] = {0, 1, 3, ""};
    host.expressions["_ciflays(1)"] = {0, 2, 0, "CMF"};
    host.expressions["_ciflays(2)"] = {0, 2, 0, "CPG"};
    host.expressions["_ciflays(3)"] = {0, 2, 0, "CAA"};
    // A scale factor that puts exponents into the numbers.
    EXPECT_EQ(cifin("~CIFIN,platforms,cif,,0.0001"), 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(readWithoutReturns("platforms.hgf"), readWithoutReturns(fs::path(CIFIMPORT_TEST_DATA) / "platforms.hgf"));
}

} // namespace
} // namespace cifimport
