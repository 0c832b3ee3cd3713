// ~CIMOD on an imported layout in the simulated host: each edit as the
// model shows it afterwards.

#include <fstream>

#include "cif_commands.h"
#include "sim_import.h"

namespace cife2e {
namespace {

// Runs ~CIMOD against a layout already imported into a simulated host, then checks the host's
// parameters, geometry and messages. SetUp enters PREP7 and imports, so each test starts from a
// fresh model and passes cifmod a full command line. The tests compare the tables (_ciflays,
// _ciflthk, _cifmat, _numciflays) with the entities they describe, because an edit must change
// both together. A refused edit can still return 0, so the message, not the status, tells it from
// a success.
class CimodModel : public SimImport {
protected:
    void SetUp() override
    {
        // The base must run first: it enters the scratch directory, copies the CIF files there and
        // installs the backend.
        SimImport::SetUp();
        host.run("/prep7");
        ASSERT_EQ(cifimport::cifin("~CIFIN,layers,cif"), 0);
        host.run("/out,host_output,txt");   // the import sent its own /out
    }
    // Positions count from 1 as in the command, so layerName(2) reads texts[1]; a missing table
    // gives an empty string.
    std::string layerName(int position)
    {
        const velsim::Parameter *names = host.parameters.find("_ciflays");
        return names ? names->texts[static_cast<size_t>(position - 1)] : "";
    }
    double number(const std::string &name) { return host.parameters.find(name)->numbers[0]; }
};

TEST_F(CimodModel, StatusListsEveryLayerInAnyCase)
{
    for (const char *command : {"~CIMOD,STAT", "~CIMOD,Stat", "~CIMOD,status"}) {
        // Removing the old listing makes each spelling prove itself with a file of its own.
        std::remove("ciflays.stat");
        EXPECT_EQ(cifimport::cifmod(command), 0) << command;
        std::string listing = simtest::readFile("ciflays.stat");
        EXPECT_NE(listing.find("       1        CM     1000      1\n"), std::string::npos) << command;
        EXPECT_NE(listing.find("       4        CF     1000      4\n"), std::string::npos) << command;
    }
}

// The listing is a file of its own: a link of its name is replaced, not
// written through; a directory of its name is refused, with nothing listed.
TEST_F(CimodModel, StatusWritesItsListingAsANewFile)
{
    std::ofstream("elsewhere.txt") << "not the listing\n";
    std::filesystem::create_symlink("elsewhere.txt", "ciflays.stat");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,stat"), 0);
    EXPECT_FALSE(std::filesystem::is_symlink("ciflays.stat"));
    EXPECT_NE(simtest::readFile("ciflays.stat").find("       1        CM     1000      1\n"), std::string::npos);
    EXPECT_EQ(simtest::readFile("elsewhere.txt"), "not the listing\n");

    std::filesystem::remove("ciflays.stat");
    std::filesystem::create_directory("ciflays.stat");
    // output() returns the whole text from the start, so its size now marks where the next
    // command's messages begin.
    size_t before = output().size();
    EXPECT_EQ(cifimport::cifmod("~CIMOD,stat"), 0);
    std::string text = output().substr(before);
    EXPECT_NE(text.find("Can Not Create the Layer Listing ciflays.stat for ~CIMOD"), std::string::npos) << text;
    EXPECT_EQ(text.find("Status of CIF Layers"), std::string::npos) << text;
}

TEST_F(CimodModel, OffsetEditMovesTheLayersAboveInZ)
{
    // Layer 2 itself stays at 1000; its new offset sets where the next one starts: CD at 1000 +
    // 1500 = 2500, then CF at 2500 + 1000 = 3500.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,edit,2,off,1500"), 0);
    for (double z : zOfLayer("CM")) EXPECT_EQ(z, 0.0);
    for (double z : zOfLayer("CP")) EXPECT_EQ(z, 1000.0);
    for (double z : zOfLayer("CD")) EXPECT_EQ(z, 2500.0);
    for (double z : zOfLayer("CF")) EXPECT_EQ(z, 3500.0);
    EXPECT_EQ(host.parameters.find("_ciflthk")->numbers[1], 1500);

    // Layer 4 is the last, so nothing lies above it to move and the new offset shows in the table
    // alone.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,edit,4,off,2000"), 0);
    for (double z : zOfLayer("CF")) EXPECT_EQ(z, 3500.0);
    EXPECT_EQ(host.parameters.find("_ciflthk")->numbers[3], 2000);
}

TEST_F(CimodModel, RenameGivesNewComponents)
{
    std::vector<int> before = areasOf("a_CM");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,edit,1,lay,Poly"), 0);
    EXPECT_EQ(layerName(1), "poly");
    // The same area numbers under the new component show that the rename kept the geometry. "Poly"
    // is stored as "poly", while the group is "POLY".
    EXPECT_EQ(areasOf("a_poly"), before);
    EXPECT_EQ(host.geometry.groups().count("POLY"), 1u);
    EXPECT_EQ(host.geometry.findComponent("a_CM"), nullptr);
    EXPECT_EQ(cifimport::cifmod("~CIMOD,plot,1"), 0);   // the table is still valid
}

TEST_F(CimodModel, MaterialEditChangesTheAreasAndStaysValid)
{
    EXPECT_EQ(cifimport::cifmod("~CIMOD,edit,1,mat,7"), 0);
    for (int n : areasOf("a_CM")) EXPECT_EQ(host.geometry.findArea(n)->material, 7);
    EXPECT_EQ(host.parameters.find("_cifmat")->numbers[0], 7);
    // A layer whose areas disagree with the table is dropped at the next command, so a plot that
    // returns 0 with four layers left shows that areas and table changed together.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,plot,1"), 0);
    EXPECT_EQ(number("_numciflays"), 4);
}

TEST_F(CimodModel, DeleteRemovesTheLayersEntities)
{
    std::vector<int> doomed = areasOf("a_CP");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,dele,2"), 0);
    for (int n : doomed) EXPECT_EQ(host.geometry.findArea(n), nullptr);
    EXPECT_EQ(number("_numciflays"), 3);
    // Later layers close up: CD moves from position 3 to 2 and brings its material 3 along, so
    // materials are not renumbered.
    EXPECT_EQ(layerName(2), "CD");
    EXPECT_EQ(host.parameters.find("_cifmat")->numbers[1], 3);
    EXPECT_EQ(areasOf("a_CM").size(), 1u);
}

TEST_F(CimodModel, PlotDrawsOneLayer)
{
    EXPECT_EQ(cifimport::cifmod("~CIMOD,plot,1"), 0);
    std::string text = output();
    size_t at = text.rfind("PLOT FILE: ");
    ASSERT_NE(at, std::string::npos);
    // The 11 is the length of "PLOT FILE: "; the name runs from there to the end of the line.
    std::string file = text.substr(at + 11, text.find('\n', at) - at - 11);
    std::string svg = simtest::readFile(file);
    EXPECT_NE(svg.find("AREAS: 1"), std::string::npos) << file;
}

TEST_F(CimodModel, LayerChangedByHandIsRemovedAndTheCommandIgnored)
{
    std::vector<int> areas = areasOf("a_CD");
    host.run("asel,s,,," + std::to_string(areas.front()));
    // Material 9 no longer matches the 3 that the table holds for CD, which is what makes the
    // layer invalid.
    host.run("aatt,9,1,1");
    host.run("allsel");
    // The plot asks for layer 1, which is untouched, yet returns 1: the check covers the whole
    // table before the command is carried out.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,plot,1"), 1);
    EXPECT_EQ(number("_numciflays"), 3);
    EXPECT_EQ(layerName(3), "CF");
    EXPECT_EQ(number("_cifbad"), 1);
    std::string text = output();
    EXPECT_NE(text.find("Layer 3 was modified, It is no longer a valid CIF Layer"), std::string::npos);
    EXPECT_NE(text.find("Layer Definitions are Chaneged, ~CIMOD Command Ignored"), std::string::npos);
    // The other layers stay valid.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,plot,1"), 0);
}

TEST_F(CimodModel, Refusals)
{
    struct Case { const char *command; const char *message; };
    const Case cases[] = {
        {"~CIMOD,plot,9", "Invalid CIF Layer Number"},
        {"~CIMOD,bogus,1", "Invalid Modification Specified for ~cimod,option,number"},
        {"~CIMOD,edit,1", "Invalid Edit Item Specified for ~cimod,edit,number,item,newVal"},
        {"~CIMOD,edit,1,color,2", "Invalid Edit Option Specified for ~cimod,option,number"},
    };
    // The output accumulates over the loop, which works because the four messages differ from one
    // another.
    for (const Case &c : cases) {
        EXPECT_EQ(cifimport::cifmod(c.command), 0) << c.command;
        EXPECT_NE(output().find(c.message), std::string::npos) << c.command;
    }
    // Outside PREP7 the command returns 1, unlike the refusals above.
    host.run("finish");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,stat"), 1);
    EXPECT_NE(output().find("~CIMOD Only Valid if Issued in PREP7"), std::string::npos);
    host.run("/prep7");
    host.run("_numciflays = 0");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,stat"), 0);
    EXPECT_NE(output().find("No CIF Layers in Databse.  ~cmod not valid"), std::string::npos);
}

// A layer whose CIF name the host refuses as a component name: its group
// gets a name of its own, the listing says so, and deleting it or a
// refused rename leaves the other layer's areas alone.
class CimodDigitLayer : public SimImport {
protected:
    void SetUp() override
    {
        SimImport::SetUp();
        host.run("/prep7");
        // The boxes span 0 to 10 and 45 to 55 in x, so they never touch and each layer gets one
        // area. The temporary stream closes at the end of the statement, before cifin reads the
        // file.
        std::ofstream("digits.cif") << "L 1A;\nB 10 10 5 5;\nL CM;\nB 10 10 50 5;\nE\n";
        ASSERT_EQ(cifimport::cifin("~CIFIN,digits,cif"), 0);
        host.run("/out,host_output,txt");
    }
};

TEST_F(CimodDigitLayer, GroupHasAValidNameAndTheListingSaysSo)
{
    EXPECT_EQ(host.geometry.groups().count("G_1A"), 1u);
    EXPECT_EQ(areasOf("a_1A").size(), 1u);
    EXPECT_EQ(cifimport::cifmod("~CIMOD,stat"), 0);
    EXPECT_NE(simtest::readFile("ciflays.stat").find("       1        1A     1000      1   group G_1A\n"),
              std::string::npos);
    // Each layer has its own material.
    EXPECT_EQ(host.geometry.findArea(areasOf("a_1A").front())->material, 1);
    EXPECT_EQ(host.geometry.findArea(areasOf("a_CM").front())->material, 2);
}

TEST_F(CimodDigitLayer, DeleteTakesOnlyThatLayer)
{
    std::vector<int> kept = areasOf("a_CM");
    EXPECT_EQ(cifimport::cifmod("~CIMOD,dele,1"), 0);
    EXPECT_EQ(host.geometry.areas().size(), 1u);
    EXPECT_EQ(areasOf("a_CM"), kept);
    EXPECT_NE(host.geometry.findArea(kept.front()), nullptr);
}

TEST_F(CimodDigitLayer, NameTheTableCannotHoldIsRefusedAndNothingIsDeleted)
{
    EXPECT_EQ(cifimport::cifmod("~CIMOD,edit,1,lay,averyverylongname"), 0);
    EXPECT_NE(output().find("Invalid New Layer Name averyverylongname"), std::string::npos);
    // Layer 1 must still be known by its old name after the refusal, so this delete takes its one
    // area and leaves CM's.
    EXPECT_EQ(cifimport::cifmod("~CIMOD,dele,1"), 0);
    EXPECT_EQ(host.geometry.areas().size(), 1u);
    EXPECT_EQ(areasOf("a_CM").size(), 1u);
}

} // namespace
} // namespace cife2e
