// Tests of geometry construction: scale, placement through calls, layer
// bookkeeping, and hierarchies that must be refused instead of expanded
// without end.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cif_test_support.h"
#include "recording_backend.h"

namespace cifimport {
namespace {

using test::buildCifText;

// Reads CIF texts with buildCifText, which then runs buildGeometry, and checks the outlines and
// circles gathered per layer in importState().layerGeometry. The build starts from the elements
// outside definitions and follows calls into symbols, so each expected coordinate combines an
// element with the transformations and scales above it. The constructing message splits the
// output: what the reader reports comes before it, what the build reports comes after. Refused
// elements and calls are checked through these messages and through the number of shapes that
// remain.
const std::string kConstructing = "   --- Constructing Geometry \n";

using Points = std::vector<std::pair<double, double>>;

// Turns an outline into pairs that compare as a whole list. The order counts, so a test also fixes
// the first corner and the direction of the boundary.
Points pointsOf(const Outline &outline)
{
    Points points;
    for (const OutlineVertex &v : outline.vertices) {
        points.emplace_back(v.x, v.y);
    }
    return points;
}

// For tests that expect exactly one layer. The count is checked with EXPECT_EQ because ASSERT_EQ
// cannot be used in a function that returns a value. The reference points into the import state,
// so it has to be fetched again after another build.
const LayerGeometry &onlyLayer()
{
    auto &geometry = importState().layerGeometry;
    EXPECT_EQ(geometry.size(), 1u);
    return geometry.front();
}

TEST(GeometryBuild, BoxCornersFollowTheDirection)
{
    velhost::RecordingBackend host;
    // Length runs along the direction and width across it. Unturned, the first corner of the 20 by
    // 10 box is (-10, -5); direction (0, 1) maps (x, y) to (-y, x), which gives (5, -10).
    buildCifText("L M; B 20 10 0 0; B 20 10 0 0 0 1; B 20 10 5 5 0 0;");
    const LayerGeometry &layer = onlyLayer();
    ASSERT_EQ(layer.outlines.size(), 3u);
    EXPECT_EQ(pointsOf(layer.outlines[0]), (Points{{-10, -5}, {10, -5}, {10, 5}, {-10, 5}}));
    // Direction (0, 1): 10 wide in x, 20 high in y.
    EXPECT_EQ(pointsOf(layer.outlines[1]), (Points{{5, -10}, {5, 10}, {-5, 10}, {-5, -10}}));
    // A zero direction leaves the box unturned.
    EXPECT_EQ(pointsOf(layer.outlines[2]), (Points{{-5, 0}, {15, 0}, {15, 10}, {-5, 10}}));
    EXPECT_EQ(layer.name, "M");
    EXPECT_EQ(layer.outlines[0].layerGeometry, &layer);
    EXPECT_EQ(host.output, kConstructing);
}

TEST(GeometryBuild, FlashBecomesAPlacedCircle)
{
    velhost::RecordingBackend host;
    // The centre (4, 0) turns to (0, 4), moves to (100, 4) and is doubled by the scale factor to
    // (200, 8). The diameter 10 gives radius 5, doubled to 10.
    buildCifText("DS 1; L M; R 10 4 0; DF; C 1 R 0 1 T 100 0;", 2.0);
    const LayerGeometry &layer = onlyLayer();
    ASSERT_EQ(layer.circles.size(), 1u);
    EXPECT_EQ(layer.circles[0].centreX, 200.0);
    EXPECT_EQ(layer.circles[0].centreY, 8.0);
    EXPECT_EQ(layer.circles[0].radius, 10.0);
}

TEST(GeometryBuild, CallsApplyMirrorThenRotationThenTranslation)
{
    velhost::RecordingBackend host;
    buildCifText("DS 7; L M; P 0 0 10 0 10 5; DF; C 7 MX R 0 1 T 100 -50;");
    // (x, y) -> mirror (-x, y) -> turn (-y, -x) -> move (100 - y, -50 - x)
    EXPECT_EQ(pointsOf(onlyLayer().outlines[0]).front(), (std::pair<double, double>{100, -50}));
    // The point (10, 5) ends at (100 - 5, -50 - 10). One mirror reverses the sense of the
    // boundary, hence the mirrored flag below.
    EXPECT_EQ(pointsOf(onlyLayer().outlines[0])[2], (std::pair<double, double>{95, -60}));
    EXPECT_TRUE(onlyLayer().outlines[0].mirrored);
}

TEST(GeometryBuild, NestedPlacementsCompose)
{
    velhost::RecordingBackend host;
    // The box of symbol 2 covers (0, 0) to (2, 2), and inside symbol 1 it covers (10, 0) to (12,
    // 2). The quarter turn then sends (10, 0) to (0, 10).
    buildCifText("DS 2; L M; B 2 2 1 1; DF; DS 1; C 2 T 10 0; DF; C 1 R 0 1; C 1 MX MY;");
    const LayerGeometry &layer = onlyLayer();
    ASSERT_EQ(layer.outlines.size(), 2u);
    // Symbol 2 moved by (10, 0) inside 1, then 1 turned by 90 degrees.
    EXPECT_EQ(pointsOf(layer.outlines[0]), (Points{{0, 10}, {0, 12}, {-2, 12}, {-2, 10}}));
    EXPECT_FALSE(layer.outlines[0].mirrored);
    // Two mirrors make a half turn, which keeps the boundary's direction.
    EXPECT_EQ(pointsOf(layer.outlines[1]), (Points{{-10, 0}, {-12, 0}, {-12, -2}, {-10, -2}}));
    EXPECT_FALSE(layer.outlines[1].mirrored);
}

TEST(GeometryBuild, SymbolScaleAppliesToItsElementsAndCalls)
{
    velhost::RecordingBackend host;
    // The scale 100 / 1 of symbol 1 enlarges its own box and the translation of its call, but not
    // the box of symbol 2, which stays 2 wide and sits at x = 100.
    buildCifText("DS 2; L M; B 2 2 0 0; DF;"
                 "DS 1 100 1; L M; B 2 2 0 0; C 2 T 1 0; DF;"
                 "C 1; C 1 T 1000 0;");
    const LayerGeometry &layer = onlyLayer();
    ASSERT_EQ(layer.outlines.size(), 4u);
    EXPECT_EQ(pointsOf(layer.outlines[0]), (Points{{-100, -100}, {100, -100}, {100, 100},
                                                    {-100, 100}}));
    // Symbol 2 sits at 1 * 100 at both placements of symbol 1.
    EXPECT_EQ(pointsOf(layer.outlines[1]), (Points{{99, -1}, {101, -1}, {101, 1}, {99, 1}}));
    EXPECT_EQ(pointsOf(layer.outlines[2]).front(), (std::pair<double, double>{900, -100}));
    EXPECT_EQ(pointsOf(layer.outlines[3]), (Points{{1099, -1}, {1101, -1}, {1101, 1}, {1099, 1}}));
    // The stored calls are unchanged, so building again gives the same.
    Points before = pointsOf(layer.outlines[3]);
    // symbols[2] is 'DS 1', since the top symbol and 'DS 2' come first. Had the build written the
    // scaled translation 100 back into the call, the second build would multiply it by 100 again.
    EXPECT_EQ(importState().symbols[2].calls[0].transform.m[6], 1.0);
    buildGeometry();
    EXPECT_EQ(pointsOf(onlyLayer().outlines[3]), before);
}

TEST(GeometryBuild, TranslationsUseTheCallersScale)
{
    velhost::RecordingBackend host;
    buildCifText("DS 1; L M; B 2 2 0 0; DF; C 1 T 10 0;", 2.0);
    // The scale factor 2 applies to the translation and to the box: the centre moves to 20 and the
    // half width grows from 1 to 2.
    EXPECT_EQ(pointsOf(onlyLayer().outlines[0]), (Points{{18, -2}, {22, -2}, {22, 2}, {18, 2}}));
}

TEST(GeometryBuild, LayersInOrderOfFirstUse)
{
    velhost::RecordingBackend host;
    // The call stands before the last box in the text, yet FIRST comes first in the result, so the
    // order follows the build and not the file.
    buildCifText("L LAST; DS 1; B 2 2 0 0; DF; L UNUSED; L FIRST; C 1; B 2 2 0 0;");
    auto &geometry = importState().layerGeometry;
    ASSERT_EQ(geometry.size(), 2u);
    // Boxes of a symbol are built before its calls.
    EXPECT_EQ(geometry[0].name, "FIRST");
    EXPECT_EQ(geometry[1].name, "LAST");
    EXPECT_EQ(geometry[1].layer, &importState().layers[0]);
    EXPECT_EQ(importState().layers[0].geometry, &geometry[1]);
    // UNUSED has no elements, so it gets no geometry record and its pointer stays null.
    EXPECT_EQ(importState().layers[1].geometry, nullptr);
}

TEST(GeometryBuild, UndefinedSymbolsBuildNothing)
{
    velhost::RecordingBackend host;
    buildCifText("L M; C 99; C 99 T 5 5;");
    EXPECT_TRUE(importState().layerGeometry.empty());
    EXPECT_EQ(host.output, kConstructing);
}

TEST(GeometryBuild, ElementsWithoutLayerAreReportedAtEveryPlacement)
{
    velhost::RecordingBackend host;
    // The elements are written in another order than the messages, which shows that the build goes
    // by kind of element.
    buildCifText("DS 1; W 2 0 0 10 0; P 0 0 1 0 1 1; R 1 0 0; B 1 1 0 0; DF; C 1; C 1;");
    EXPECT_TRUE(importState().layerGeometry.empty());
    // Boxes, flashes, wires, then polygons.
    std::string once = "   --- ERROR: no layer for box entity, skiping\n"
                       "   --- ERROR: no layer for flash entity, skiping\n"
                       "   --- ERROR: no layer for wire entity, skiping\n"
                       "   --- ERROR: no layer for poly entity, skiping\n";
    EXPECT_EQ(host.output, kConstructing + once + once);
}

TEST(GeometryBuild, RecursiveCallsAreRefused)
{
    struct Case {
        const char *text;
        size_t outlines;
        std::string messages;
    };
    // A call is refused when its symbol is already being placed; the rest of that symbol is still
    // built. In the second case C 1 builds the boxes of 1 and 2 and then refuses 1, and C 2 does
    // the reverse, which makes four outlines. Calling -1 counts as a recursive call of the top
    // level, which is being placed throughout the build.
    const Case cases[] = {
        {"DS 1; L M; B 2 2 0 0; C 1; DF; C 1;", 1,
         "   --- ERROR: recursive call of symbol 1, skipping\n"},
        {"DS 1; L M; B 2 2 0 0; C 2; DF; DS 2; B 2 2 0 0; C 1; DF; C 1; C 2;", 4,
         "   --- ERROR: recursive call of symbol 1, skipping\n"
         "   --- ERROR: recursive call of symbol 2, skipping\n"},
        {"L M; B 2 2 0 0; C -1;", 1, "   --- ERROR: recursive call of symbol -1, skipping\n"},
        {"DS 1; C -1 T 5 5; DF; L M; B 2 2 0 0; C 1;", 1,
         "   --- ERROR: recursive call of symbol -1, skipping\n"},
    };
    for (const Case &c : cases) {
        velhost::RecordingBackend host;
        buildCifText(c.text);
        EXPECT_EQ(onlyLayer().outlines.size(), c.outlines) << c.text;
        EXPECT_EQ(host.output, kConstructing + c.messages) << c.text;
        // The records of symbols being placed must be gone after the build, also when a call was
        // refused.
        EXPECT_EQ(importState().placements.size(), 0u);
    }
}

TEST(GeometryBuild, DeepHierarchyDoesNotExhaustTheStack)
{
    velhost::RecordingBackend host;
    // Each symbol calls the next one, so the nesting is 20000 deep. A walk that used the program
    // stack for each level could run out of it.
    const int depth = 20000;
    std::string text = "L M;";
    for (int i = 1; i < depth; i++) {
        text += "DS " + std::to_string(i) + "; C " + std::to_string(i + 1) + " T 1 0; DF;";
    }
    text += "DS " + std::to_string(depth) + "; B 2 2 0 0; DF; C 1;";
    buildCifText(text);
    ASSERT_EQ(onlyLayer().outlines.size(), 1u);
    // 19999 calls move the box by 1 each, and its left edge starts at -1, which gives 19998.
    EXPECT_EQ(onlyLayer().outlines[0].vertices[0].x, depth - 2.0);
}

TEST(GeometryBuild, ZeroScaleDenominatorKeepsTheSymbolUnscaled)
{
    velhost::RecordingBackend host;
    // The reader replaces 5 / 0 by 1 / 1, so the box keeps its half width of 1.
    buildCifText("DS 1 5 0; L M; B 2 2 0 0; DF; C 1;");
    EXPECT_EQ(pointsOf(onlyLayer().outlines[0]), (Points{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
}

TEST(GeometryBuild, PolygonsWithTooFewPointsAreSkipped)
{
    velhost::RecordingBackend host;
    // The third polygon loses its half point in the reader and reaches the build with one point,
    // so it is reported twice, once by each stage.
    buildCifText("L M; P 0 0; P 0 0 10 0; P 0 0 10;");
    EXPECT_TRUE(importState().layerGeometry.empty());
    std::string message = "   --- ERROR: poly entity with fewer than 3 points, skipping\n";
    EXPECT_EQ(host.output,
              "   --- ERROR: Bad polygon definition, incomplete path definition 1\n" +
                  kConstructing + message + message + message);
}

TEST(GeometryBuild, WiresOfAnyLengthBuildDotsOutlinesOrMessages)
{
    velhost::RecordingBackend host;
    // 'W 10 5;' leaves a wire without points, which the build passes over without a message of its
    // own.
    buildCifText("L M; W 10; W 10 5; W 10 0 0; W 10 0 0 0 0; W 0 0 0 10 0; W 10 0 0 10 0;"
                 "W 10 0 0 10 0 10 0 20 0;");
    // No path and a half point are refused by the reader; one point and
    // a point repeated are round dots; no width builds nothing; the two
    // real paths are outlines with their round caps.
    EXPECT_EQ(host.output, "   --- ERROR: Bad wire definition, no path 1\n"
                           "   --- ERROR: Bad wire definition, incomplete path definition 1\n"
                           "   --- Constructing Geometry \n");
    const LayerGeometry &layer = onlyLayer();
    ASSERT_EQ(layer.circles.size(), 2u);
    for (const Circle &dot : layer.circles) {
        EXPECT_EQ(dot.centreX, 0.0);
        EXPECT_EQ(dot.centreY, 0.0);
        EXPECT_EQ(dot.radius, 5.0);
    }
    ASSERT_EQ(layer.outlines.size(), 2u);
    EXPECT_EQ(layer.outlines[0].vertices.size(), 10u);
    EXPECT_EQ(layer.outlines[1].vertices.size(), 16u);
}

TEST(GeometryBuild, NextImportReleasesTheRecords)
{
    velhost::RecordingBackend host;
    // Leaves two symbols and layer M behind. The second import must start again with just its top
    // symbol and the new layer N.
    buildCifText("L M; B 2 2 0 0; DS 1; DF; C 1;");
    buildCifText("L N; B 2 2 0 0;");
    EXPECT_EQ(importState().symbols.size(), 1u);
    EXPECT_EQ(importState().layers.size(), 1u);
    EXPECT_EQ(onlyLayer().name, "N");
}

} // namespace
} // namespace cifimport

namespace cifimport {
namespace {

// Forty levels of a symbol placed twice ask for 2^40 boxes: refused at
// once, with nothing built, instead of days of building.
TEST(GeometryBuild, ExpansionBeyondAnyHostIsRefused)
{
    velhost::RecordingBackend host;
    std::string cif = "DS 1; L M; B 10 10 0 0; DF;\n";
    // Each level calls the one below twice, so symbol n stands for 2^(n-1) boxes and symbol 41 for
    // 2^40. The size has to be known before any shape is made, or the limit would come too late.
    for (int level = 2; level <= 41; ++level) {
        cif += "DS " + std::to_string(level) + "; C " + std::to_string(level - 1) + "; C " +
               std::to_string(level - 1) + " T 20 0; DF;\n";
    }
    test::buildCifText(cif + "C 41; E\n");
    EXPECT_TRUE(importState().layerGeometry.empty());
    EXPECT_NE(host.output.find("   --- ERROR: layout expands to more than 100000000 elements, not built\n"),
              std::string::npos);

    // Twenty levels (a million boxes) are built as usual.
    cif = "DS 1; L M; B 10 10 0 0; DF;\n";
    for (int level = 2; level <= 21; ++level) {
        cif += "DS " + std::to_string(level) + "; C " + std::to_string(level - 1) + "; C " +
               std::to_string(level - 1) + " T 20 0; DF;\n";
    }
    test::buildCifText(cif + "C 21; E\n");
    ASSERT_EQ(importState().layerGeometry.size(), 1u);
    // 2^20 is 1048576, below the limit of 100000000. Many of these boxes fall on the same place,
    // and each still gets its own outline.
    EXPECT_EQ(importState().layerGeometry.front().outlines.size(), 1u << 20);
}

} // namespace
} // namespace cifimport
