// wire_test.cpp --
//
//	Wire outlines: caps, joints and the order the cursor links them in,
//	the degenerate wires (repeated points, one point, no width), mirrored
//	placements, and a property check over many generated wires.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "cif_test_support.h"
#include "neutral_file.h"
#include "neutral_writer.h"
#include "recording_backend.h"
#include "seeded_generator.h"

namespace cifimport {
namespace {

using test::SeededGenerator;

using test::buildCifText;

struct V {
    double x, y;
    bool arc;   // arcStart
    bool operator==(const V &o) const { return x == o.x && y == o.y && arc == o.arc; }
};

std::ostream &operator<<(std::ostream &os, const V &v)
{
    return os << "(" << v.x << ", " << v.y << (v.arc ? ")*" : ")");
}

std::vector<V> verticesOf(const Outline &outline)
{
    std::vector<V> vertices;
    for (const OutlineVertex &v : outline.vertices) {
        vertices.push_back(V{v.x, v.y, v.arcStart});
    }
    return vertices;
}

// wireOutline --
//   The one outline the text builds on its one layer.
std::vector<V> wireOutline(const std::string &cif)
{
    buildCifText(cif);
    const auto &geometry = importState().layerGeometry;
    if (geometry.size() != 1 || geometry.front().outlines.size() != 1) {
        ADD_FAILURE() << "expected one outline from: " << cif;
        return {};
    }
    return verticesOf(geometry.front().outlines.front());
}

// The start cap of a wire from (0, 0) towards +x, width 20.
const std::vector<V> kStartCapAtOrigin = {
    {0, -10, true}, {0, 0, false}, {-10, 0, true}, {0, 0, false}, {0, 10, false}};

std::vector<V> withStartCap(std::vector<V> rest)
{
    std::vector<V> all = kStartCapAtOrigin;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

struct WireCase {
    const char *name;
    const char *cif;
    std::vector<V> vertices;
};

const std::vector<V> kTwoPointWire = withStartCap(
    {{100, 10, true}, {100, 0, false}, {110, 0, true}, {100, 0, false}, {100, -10, false}});

const WireCase kWireCases[] = {
    {"two points", "L M; W 20 0 0 100 0;", kTwoPointWire},
    // The touching offset segments do not meet: an arc of zero angle on each side.
    {"straight through", "L M; W 20 0 0 50 0 100 0;",
     withStartCap({{50, 10, true}, {50, 0, false}, {50, 10, false}, {100, 10, true},
                   {100, 0, false}, {110, 0, true}, {100, 0, false}, {100, -10, false},
                   {50, -10, true}, {50, 0, false}, {50, -10, false}})},
    // Right turn: arc outside on the left, crossing point inside on the right.
    {"right turn", "L M; W 20 0 0 100 0 100 -100;",
     withStartCap({{100, 10, true}, {100, 0, false}, {110, 0, false}, {110, -100, true},
                   {100, -100, false}, {100, -110, true}, {100, -100, false}, {90, -100, false},
                   {90, -10, false}})},
    // Left turn: the other way round; the right side's arc starts at the later segment.
    {"left turn", "L M; W 20 0 0 100 0 100 100;",
     withStartCap({{90, 10, false}, {90, 100, true}, {100, 100, false}, {100, 110, true},
                   {100, 100, false}, {110, 100, false}, {110, 0, true}, {100, 0, false},
                   {100, -10, false}})},
    // Equal consecutive points count once, so no direction is ever of zero length.
    {"repeated points", "L M; W 20 0 0 0 0 100 0 100 0 100 0;", kTwoPointWire},
    // A negative width draws the wire of its magnitude, caps outside.
    {"negative width", "L M; W -20 0 0 100 0;", kTwoPointWire},
};

class WireOutline : public testing::TestWithParam<WireCase> {};

TEST_P(WireOutline, VerticesInLoopOrder)
{
    velhost::RecordingBackend host;
    const WireCase &c = GetParam();
    EXPECT_EQ(wireOutline(c.cif), c.vertices) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WireOutline, testing::ValuesIn(kWireCases),
                         velkor_test::NameField());

TEST(WireOutline, ScaledInFileUnitsThenPlaced)
{
    velhost::RecordingBackend host;
    std::vector<V> vertices = wireOutline("DS 1 2 1; L M; W 20 0 0 100 0; DF; C 1 T 5 0;");
    ASSERT_EQ(vertices.size(), 10u);
    EXPECT_EQ(vertices[0], (V{5, -20, true}));     // (0, -10) doubled, moved by 5
    EXPECT_EQ(vertices[7], (V{225, 0, true}));     // (110, 0) doubled, moved by 5
}

TEST(WireOutline, OnePointIsARoundDot)
{
    velhost::RecordingBackend host;
    buildCifText("L M; W 20 5 5; W 10 7 7 7 7;", 2.0);
    const auto &geometry = importState().layerGeometry;
    ASSERT_EQ(geometry.size(), 1u);
    EXPECT_TRUE(geometry.front().outlines.empty());
    ASSERT_EQ(geometry.front().circles.size(), 2u);
    const Circle &dot = geometry.front().circles[0];
    EXPECT_EQ(dot.centreX, 10);
    EXPECT_EQ(dot.centreY, 10);
    EXPECT_EQ(dot.radius, 20);
    EXPECT_EQ(geometry.front().circles[1].radius, 10);
}

TEST(WireOutline, NoWidthOrNoPointsBuildsNothing)
{
    velhost::RecordingBackend host;
    // The reader keeps "W 20 5;" as a wire without points; symbol 1 scales
    // its wire to nothing.
    buildCifText("L M; W 0 0 0 100 0; W 20 5; DS 1 0 1; W 20 0 0 100 0; DF; C 1;");
    EXPECT_TRUE(importState().layerGeometry.empty());
}

TEST(WireOutline, WithoutLayerPrintsTheWireMessage)
{
    velhost::RecordingBackend host;
    buildCifText("W 20 0 0 100 0;");
    EXPECT_TRUE(importState().layerGeometry.empty());
    EXPECT_NE(host.output.find("   --- ERROR: no layer for wire entity, skiping\n"),
              std::string::npos);
}

// turn --
//   The sign of the turn from S around O to E: negative clockwise.
double turn(const OutlineVertex &s, const OutlineVertex &o, const OutlineVertex &e)
{
    return (s.x - o.x) * (e.y - o.y) - (s.y - o.y) * (e.x - o.x);
}

TEST(WireOutline, MirroredPlacementIsRecordedWithItsArcsTurningTheOtherWay)
{
    velhost::RecordingBackend host;
    buildCifText("DS 1; L M; W 20 0 0 100 0 100 -100; DF; C 1; C 1 MX; C 1 MY R 0 1; C 1 MX MY;");
    const auto &outlines = importState().layerGeometry.front().outlines;
    ASSERT_EQ(outlines.size(), 4u);
    const bool mirrored[4] = {false, true, true, false};
    for (std::size_t k = 0; k < 4; ++k) {
        const Outline &outline = outlines[k];
        EXPECT_EQ(outline.mirrored, mirrored[k]) << "placement " << k;
        const auto &v = outline.vertices;
        EXPECT_EQ(v.size(), 14u);
        for (std::size_t i = 0; i + 2 < v.size(); ++i) {
            if (v[i].arcStart) {
                double t = turn(v[i], v[i + 1], v[i + 2]);
                EXPECT_TRUE(mirrored[k] ? t > 0 : t < 0) << "placement " << k << " arc " << i;
            }
        }
    }
}

// writtenArcs --
//   The arc curves of a written file: start, corner and end of each.
std::vector<std::vector<PlanePoint>> writtenArcs(const std::string &text)
{
    std::vector<std::vector<PlanePoint>> arcs;
    const std::string head = "2    3    1    6    3\n0.00    0.00    0.00    1.00    1.00    1.00\n";
    for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        std::istringstream lines(text.substr(at + head.size()));
        std::vector<PlanePoint> arc(3);
        double z;
        for (PlanePoint &p : arc) {
            lines >> p.x >> p.y >> z;
        }
        arcs.push_back(arc);
    }
    return arcs;
}

TEST(WireOutline, WrittenArcsHaveTheirCornersWhereTheTangentsMeet)
{
    velhost::RecordingBackend host;
    // The corner of an arc is as far from its start as from its end only
    // on the side the arc turns to, which for the mirrored copy is the
    // other side.
    buildCifText("DS 1; L M; W 20 0 0 100 0 100 -100; DF; C 1; C 1 MX T 500 0;");
    std::string path = testing::TempDir() + "wire_outline_arcs.hgf";
    NeutralFile file;
    ASSERT_TRUE(file.create(path));
    writeNeutralFile(file, "wire_hgf.out");
    ASSERT_TRUE(file.close());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());

    std::vector<std::vector<PlanePoint>> arcs = writtenArcs(text.str());
    // Each outline: the four quarter arcs of the caps and the one of the
    // turn, each written as two halves.
    ASSERT_EQ(arcs.size(), 2 * (4 * 2 + 2));
    for (const auto &arc : arcs) {
        double toStart = std::hypot(arc[1].x - arc[0].x, arc[1].y - arc[0].y);
        double toEnd = std::hypot(arc[1].x - arc[2].x, arc[1].y - arc[2].y);
        EXPECT_NEAR(toStart, toEnd, 1e-5) << "arc from (" << arc[0].x << ", " << arc[0].y << ")";
    }
}

// generatedWires --
//   Wires of two to seven points on a small grid, so that repeated points,
//   turns back to the point before, collinear runs and segments shorter
//   than the width all occur, placed plain, turned and mirrored. Each wire
//   has a layer of its own, so that the outlines of each wire can be told
//   apart when a folded one takes several.
std::string generatedWires(int count)
{
    SeededGenerator g(20261218);
    std::ostringstream cif;
    cif << "DS 1;\n";
    for (int i = 0; i < count; ++i) {
        cif << "L W" << i << "; W " << 2 * (1 + g.below(12));
        int points = 2 + g.below(6);
        int x = g.below(60), y = g.below(60);
        int backX = x, backY = y;
        for (int p = 0; p < points; ++p) {
            cif << " " << x << " " << y;
            int choice = g.below(8);
            int nextX = choice == 0 ? x : choice == 1 ? backX : g.below(60);
            int nextY = choice == 0 ? y : choice == 1 ? backY : g.below(60);
            backX = x;
            backY = y;
            x = nextX;
            y = nextY;
        }
        cif << ";\n";
    }
    cif << "DF;\nC 1; C 1 MX T 7 -3; C 1 R 3 4; C 1 MY R 1 1 T 2 9; C 1 MX MY;\n";
    return cif.str();
}

// expectWritableWire --
//   A wire outline as the writer walks it: every arc has its centre and
//   end, the boundary does not end inside an arc, all points are finite
//   and every arc keeps its radius.
void expectWritableWire(const Outline &outline, double halfWidth, int index)
{
    const auto &v = outline.vertices;
    ASSERT_GE(v.size(), 5u) << "outline " << index;
    ASSERT_EQ(outline.traced, 0) << "outline " << index;
    for (const OutlineVertex &p : v) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "outline " << index;
        EXPECT_FALSE(p.loopStart || p.inside) << "outline " << index;
    }
    std::size_t i = 0;
    while (i + 1 < v.size()) {
        if (!v[i].arcStart) {
            ++i;
            continue;
        }
        ASSERT_LT(i + 2, v.size()) << "arc without end, outline " << index;
        EXPECT_FALSE(v[i + 1].arcStart) << "arc centre starts an arc, outline " << index;
        double rs = std::hypot(v[i].x - v[i + 1].x, v[i].y - v[i + 1].y);
        double re = std::hypot(v[i + 2].x - v[i + 1].x, v[i + 2].y - v[i + 1].y);
        EXPECT_NEAR(rs, halfWidth, 1e-9 * halfWidth) << "outline " << index << " arc " << i;
        EXPECT_NEAR(re, halfWidth, 1e-9 * halfWidth) << "outline " << index << " arc " << i;
        i += 2;
    }
    EXPECT_FALSE(v.back().arcStart) << "outline " << index;
}

// expectWritableUnion --
//   A folded wire's area as the writer walks it: straight-edged loops of
//   at least three finite points, the first one outer and the rest holes.
void expectWritableUnion(const Outline &outline, int index)
{
    const auto &v = outline.vertices;
    ASSERT_GE(v.size(), 3u) << "outline " << index;
    EXPECT_TRUE(v.front().loopStart && !v.front().inside) << "outline " << index;
    std::size_t loopLength = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        ASSERT_TRUE(std::isfinite(v[i].x) && std::isfinite(v[i].y)) << "outline " << index;
        EXPECT_FALSE(v[i].arcStart) << "outline " << index;
        if (i > 0 && v[i].loopStart) {
            EXPECT_GE(loopLength, 3u) << "outline " << index;
            EXPECT_TRUE(v[i].inside) << "outline " << index;
            loopLength = 0;
        }
        if (i > 0 && !v[i].loopStart) {
            EXPECT_EQ(v[i].inside, v[i - 1].inside) << "a loop is a hole throughout, outline " << index;
        }
        ++loopLength;
    }
    EXPECT_GE(loopLength, 3u) << "outline " << index;
}

TEST(WireOutlineProperty, GeneratedWiresGiveWritableOutlines)
{
    velhost::RecordingBackend host;
    const int wires = 1000;
    std::string cif = generatedWires(wires);
    buildCifText(cif);
    const CifSymbol &symbol = importState().symbols[1];
    const auto &geometry = importState().layerGeometry;
    ASSERT_EQ(geometry.size(), static_cast<std::size_t>(wires));
    const bool mirrored[5] = {false, true, false, true, false};

    // Wires whose points are all one point are dots; the rest are outlines,
    // one per placement, or for a folded wire at least one per placement.
    int folded = 0;
    for (int i = 0; i < wires; ++i) {
        const CifWire &wire = symbol.wires[i];
        const auto &outlines = geometry[i].outlines;
        bool onePoint = true;
        for (const CifPoint &p : wire.path) {
            onePoint = onePoint && p.x == wire.path[0].x && p.y == wire.path[0].y;
        }
        if (onePoint) {
            EXPECT_TRUE(outlines.empty()) << "wire " << i;
            EXPECT_EQ(geometry[i].circles.size(), 5u) << "wire " << i;
            continue;
        }
        ASSERT_GE(outlines.size(), 5u) << "wire " << i;
        if (outlines.front().traced != 0) {
            ++folded;
            for (const Outline &outline : outlines) expectWritableUnion(outline, i);
            continue;
        }
        ASSERT_EQ(outlines.size(), 5u) << "wire " << i;
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            EXPECT_EQ(outlines[k].mirrored, mirrored[k]) << "wire " << i;
            expectWritableWire(outlines[k], std::fabs(static_cast<double>(wire.width)) * 0.5, i);
        }
    }
    // The small grid makes folds common; the other wires stay as built.
    EXPECT_GT(folded, 0);
    EXPECT_LT(folded, wires);
}

}  // namespace
}  // namespace cifimport
