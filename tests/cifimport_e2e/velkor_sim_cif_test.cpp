// ~CIFIN through velkor-sim, as a user runs it: the files in the working
// directory, the command lines the host received, the messages.

#include <filesystem>

#include <sys/stat.h>

#include "run_sim.h"

namespace cife2e {
namespace {

namespace fs = std::filesystem;

struct SimCif : ::testing::Test {
    void SetUp() override { fs::copy(CIF_E2E_DATA, scratch.path(), fs::copy_options::recursive); }
    simtest::SimRun run(const std::string &input, const std::string &arguments = "")
    {
        std::string plugins = "--plugins '" + fs::path(VELKOR_SIM).parent_path().string() + "' ";
        return simtest::runSim(plugins + arguments, input, scratch.path());
    }
    simtest::ScratchDirectory scratch;
};

TEST_F(SimCif, ImportLeavesItsFilesAndJournal)
{
    simtest::SimRun result = run("/prep7\nNAME = 'layers'\n~CIFIN,%NAME%,cif\n", "--journal journal.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(fs::exists(scratch.path() / "layers.hgf"));
    EXPECT_TRUE(fs::exists(scratch.path() / "layers_hgf.out"));
    EXPECT_FALSE(fs::exists(scratch.path() / "_cinp.tmp"));
    EXPECT_NE(result.output.find("   --- Done reading CIF File Geometry\n"), std::string::npos);

    std::string journal = simtest::readFile(scratch.path() / "journal.txt");
    EXPECT_NE(journal.find("/nopr\n_cifsf = 1\n/go\n/nopr\n_cifthk = 1000\n/go\n/nopr\n_cifverb = 0\n/go\nfinish\n"),
              std::string::npos);
    EXPECT_NE(journal.find("numoff,area,6\\n\nnumoff,line,"), std::string::npos);
    EXPECT_NE(journal.find("/inp,layers.hgf\\n\n/out,layers_hgf.out\n"), std::string::npos);
    EXPECT_NE(journal.find("_ciflays(4) = 'CF'\n"), std::string::npos);
    EXPECT_NE(journal.find("_cifExists = 1\n_cifbad = 0\n/prep7\n"), std::string::npos);
}

TEST_F(SimCif, RefusesOtherProcessorsAndASecondImport)
{
    simtest::SimRun result = run("/post1\n~CIFIN,layers,cif\nfinish\n~CIFIN,layers,cif\n~CIFIN,layers,cif\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find(" *** ERROR ***\n~CIFIN Only Valid if Issued in BEGIN, PREP7, or AUX15"),
              std::string::npos);
    EXPECT_NE(result.output.find(" *** ERROR ***\nImported CIF Geometry Exists. Can Not Read New Geometry. Append CIF Files"),
              std::string::npos);
}

TEST_F(SimCif, MissingFileIsReportedAsWritten)
{
    simtest::SimRun result = run("~CIFIN,nothere,cif,c:\\layouts\\\n");
    EXPECT_NE(result.output.find("Error in ~CIFIN. Can Not Open CIF File: c:\\layouts\\nothere.cif "),
              std::string::npos);
}

// A folder or a pipe is not a CIF file: refused as a missing file is, at
// once (the open of a pipe is never left waiting for a writer), and
// nothing is written or set.
TEST_F(SimCif, FolderOrPipeIsRefusedAsAMissingFile)
{
    fs::create_directory(scratch.path() / "dirx.cif");
    ASSERT_EQ(::mkfifo((scratch.path() / "pipe.cif").c_str(), 0600), 0);
    for (std::string name : {"dirx", "pipe"}) {
        simtest::SimRun result = run("~CIFIN," + name + ",cif\n*stat,_cifexists\n");
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.output.find(" *** ERROR ***\nError in ~CIFIN. Can Not Open CIF File: " + name + ".cif \n"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(result.output.find("*DIM"), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(scratch.path() / (name + ".hgf")));
    }
}

} // namespace
} // namespace cife2e
