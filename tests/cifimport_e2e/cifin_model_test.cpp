// ~CIFIN into the simulated host: the model the host holds after reading
// the neutral file, against the layout's own geometry.

#include <cmath>
#include <fstream>

#include "cif_commands.h"
#include "sim_import.h"
#include "swept_disk_reference.h"

namespace cife2e {
namespace {

constexpr double kPi = 3.14159265358979323846;

using CifinModel = SimImport;

TEST_F(CifinModel, EveryLayerBecomesAComponentGroupAtItsOwnHeight)
{
    host.run("/prep7");
    ASSERT_EQ(cifimport::cifin("~CIFIN,layers,cif"), 0);
    EXPECT_EQ(host.processor, velsim::PREP7);

    const char *layers[] = {"CM", "CP", "CD", "CF"};
    const size_t areas[] = {1, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        std::string layer = layers[i];
        std::vector<int> numbers = areasOf("a_" + layer);
        EXPECT_EQ(numbers.size(), areas[i]) << layer;
        for (int n : numbers) EXPECT_EQ(host.geometry.findArea(n)->material, i + 1) << layer;
        for (double z : zOfLayer(layer)) EXPECT_EQ(z, 1000.0 * i) << layer;
        EXPECT_NE(host.geometry.groups().count(layer), 0u) << layer;
    }
    EXPECT_EQ(host.parameters.find("_numciflays")->numbers[0], 4);
    EXPECT_EQ(host.parameters.find("_cifExists")->numbers[0], 1);
    // _cifam holds each area's material by area number.
    const velsim::Parameter *recorded = host.parameters.find("_cifam");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->numbers, (std::vector<double>{1, 2, 3, 3, 4}));
}

TEST_F(CifinModel, LayerAreasMatchTheLayoutsGeometry)
{
    ASSERT_EQ(cifimport::cifin("~CIFIN,layers,cif"), 0);
    // A box 200 x 100.
    EXPECT_NEAR(areaOfLayer("CM"), 200.0 * 100.0, 1e-6);
    // A flash of diameter 100.
    EXPECT_NEAR(areaOfLayer("CP"), kPi * 50.0 * 50.0, 1e-6);
    // A straight wire of length 100 and width 20: a rectangle and two half
    // circles. A wire turning right by 90 degrees: two rectangles less the
    // square they share, the end caps and a quarter circle round the outer
    // corner.
    double straight = 100.0 * 20.0 + kPi * 10.0 * 10.0;
    double turned = 100.0 * 20.0 + 100.0 * 20.0 - 10.0 * 10.0 + kPi * 10.0 * 10.0 + kPi * 10.0 * 10.0 / 4.0;
    // The arcs' corner points are written with six decimals.
    EXPECT_NEAR(areaOfLayer("CD"), straight + turned, 1e-3);
    // A square of 1000 with a square hole of 400 reached by a slit.
    EXPECT_NEAR(areaOfLayer("CF"), 1000.0 * 1000.0 - 400.0 * 400.0, 1e-6);
}

TEST_F(CifinModel, ScaleAndOffsetOptionsReachTheModel)
{
    ASSERT_EQ(cifimport::cifin("~CIFIN,layers,cif,,0.5,250"), 0);
    EXPECT_NEAR(areaOfLayer("CM"), 100.0 * 50.0, 1e-6);
    for (double z : zOfLayer("CF")) EXPECT_EQ(z, 750.0);
    EXPECT_EQ(host.parameters.find("_cifsf")->numbers[0], 0.5);
    EXPECT_EQ(host.parameters.find("_cifthk")->numbers[0], 250);
}

// A full disk: the neutral file (here the full device in its place) cannot
// be written, so the host reads nothing of it, its output stays where it
// was and a new import is not refused.
TEST_F(CifinModel, ANeutralFileThatCannotBeWrittenIsNeverRead)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here: a full disk cannot be made";
    std::filesystem::create_symlink("/dev/full", "layers.hgf");
    host.run("/prep7");
    EXPECT_EQ(cifimport::cifin("~CIFIN,layers,cif"), 1);
    EXPECT_TRUE(host.geometry.areas().empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("layers.hgf")));
    EXPECT_EQ(host.processor, velsim::PREP7);
    const velsim::Parameter *exists = host.parameters.find("_cifExists");
    EXPECT_TRUE(exists == nullptr || exists->numbers[0] == 0);
    host.run("/com,still on the host output");
    std::string text = output();
    EXPECT_NE(text.find("Error writing Output File layers.hgf for ~cifin Command: No space left on device"),
              std::string::npos) << text;
    EXPECT_NE(text.find("still on the host output"), std::string::npos);
}

// An empty layout is not imported: the host sees none of its own array
// errors, _cifExists stays unset, and the next import goes ahead.
TEST_F(CifinModel, EmptyLayoutImportsNothingAndBlocksNothing)
{
    host.run("/prep7");
    std::ofstream("empty.cif") << "E\n";
    EXPECT_EQ(cifimport::cifin("~CIFIN,empty,cif"), 1);
    EXPECT_TRUE(host.geometry.areas().empty());
    EXPECT_EQ(host.processor, velsim::PREP7);
    const velsim::Parameter *exists = host.parameters.find("_cifExists");
    EXPECT_TRUE(exists == nullptr || exists->numbers[0] == 0);
    std::string text = output();
    EXPECT_NE(text.find("no geometry in CIF File empty.cif"), std::string::npos) << text;
    EXPECT_EQ(text.find("*DIM"), std::string::npos) << text;
    EXPECT_EQ(text.find("*VGET"), std::string::npos) << text;
    EXPECT_EQ(cifimport::cifin("~CIFIN,layers,cif"), 0);
    EXPECT_FALSE(host.geometry.areas().empty());
}

// Folded wires reach the host with their true area: the region within
// half the width of the path, counted once. Before, the host counted the
// overlap of the self-overlapping outline twice (4,324 against 2,915 for
// the turn back within the width).
TEST_F(CifinModel, FoldedWiresHaveTheirTrueArea)
{
    struct Fold {
        const char *name;
        const char *wire;
        std::vector<cifimport::test::PathPoint> path;
        std::size_t holes;
    };
    const Fold folds[] = {
        {"turn back within the width", "W 20 0 0 100 0 0 10;", {{0, 0}, {100, 0}, {0, 10}}, 0},
        {"run back past the start", "W 20 0 0 100 0 -50 0;", {{0, 0}, {100, 0}, {-50, 0}}, 0},
        {"closed ring", "W 20 0 0 100 0 100 100 0 100 0 0;", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1},
    };
    for (const Fold &fold : folds) {
        std::ofstream("fold.cif") << "L M;\n" << fold.wire << "\nE\n";
        host.run("/clear");
        ASSERT_EQ(cifimport::cifin("~CIFIN,fold,cif"), 0) << fold.name;
        std::vector<int> areas = areasOf("a_M");
        ASSERT_EQ(areas.size(), 1u) << fold.name;
        std::size_t holes = 0;
        for (const velsim::AreaLoop &loop : host.geometry.loops(*host.geometry.findArea(areas[0]))) holes += loop.inside;
        EXPECT_EQ(holes, fold.holes) << fold.name;
        // Arcs are written as chords inside them: less than 1% short.
        double reference = cifimport::test::sweptDiskArea(fold.path, 10.0, 0.05);
        EXPECT_NEAR(areaOfLayer("M"), reference, 0.01 * reference) << fold.name;
        EXPECT_LE(areaOfLayer("M"), reference) << fold.name;
    }
}

} // namespace
} // namespace cife2e
