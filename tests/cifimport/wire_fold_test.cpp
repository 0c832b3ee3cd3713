// wire_fold_test.cpp --
//
//	Folded wires: a wire whose outline would overlap itself is written as
//	the region its swept disk covers, each point once. The cases of a turn
//	back within the width, a path running back past its start, a closed
//	ring (a hole), a mirrored call and a zigzag of short segments; and a
//	property check on generated wires, placed plain and mirrored: at every
//	sampled point the written areas cover it once when it lies within half
//	the width of the path, else not at all.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "cif_test_support.h"
#include "recording_backend.h"
#include "seeded_generator.h"
#include "swept_disk_reference.h"

namespace cifimport {
namespace {

using test::PathPoint;

constexpr double kPi = 3.14159265358979323846;
// Arcs written as chords lie at most a quarter unit inside the true
// boundary; points nearer the boundary than this are not judged.
constexpr double kBoundaryBand = 0.35;

using Loop = std::vector<PathPoint>;

// builtLoop --
//   A wire outline as built (with arcs), the arcs followed in fine steps
//   the way they turn: clockwise, counterclockwise when mirrored.
Loop builtLoop(const Outline &outline)
{
    const auto &v = outline.vertices;
    Loop loop;
    for (std::size_t i = 0; i < v.size(); ++i) {
        loop.push_back({v[i].x, v[i].y});
        if (!v[i].arcStart || i + 2 >= v.size()) continue;
        double r = std::hypot(v[i].x - v[i + 1].x, v[i].y - v[i + 1].y);
        double a0 = std::atan2(v[i].y - v[i + 1].y, v[i].x - v[i + 1].x);
        double a1 = std::atan2(v[i + 2].y - v[i + 1].y, v[i + 2].x - v[i + 1].x);
        double sign = outline.mirrored ? 1.0 : -1.0;
        double sweep = std::fmod(sign * (a1 - a0) + 4 * kPi, 2 * kPi);
        if (sweep > 2 * kPi - 1e-6) sweep = 0;
        for (int k = 1; k < 32; ++k) {
            double a = a0 + sign * sweep * k / 32;
            loop.push_back({v[i + 1].x + r * std::cos(a), v[i + 1].y + r * std::sin(a)});
        }
        ++i;   // the centre; the end is the next vertex of the loop
    }
    return loop;
}

// tracedLoops --
//   The loops of an outline made of straight loops, split at loopStart.
std::vector<Loop> tracedLoops(const Outline &outline)
{
    std::vector<Loop> loops;
    for (std::size_t i = 0; i < outline.vertices.size(); ++i) {
        if (i == 0 || outline.vertices[i].loopStart) loops.emplace_back();
        loops.back().push_back({outline.vertices[i].x, outline.vertices[i].y});
    }
    return loops;
}

int windingNumber(const Loop &loop, double x, double y)
{
    int w = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        PathPoint a = loop[i], b = loop[(i + 1) % loop.size()];
        double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y) {
            if (b.y > y && side > 0) ++w;
        } else if (b.y <= y && side < 0) {
            --w;
        }
    }
    return w;
}

double loopArea(const Loop &loop)
{
    double twice = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        PathPoint a = loop[i], b = loop[(i + 1) % loop.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// coverOf --
//   How often the area written for the outline covers (x, y): for a wire
//   outline as built, its winding number; for one of straight loops, 1
//   inside its outer loop and outside its holes.
int coverOf(const Outline &outline, double x, double y)
{
    if (outline.traced == 0) return std::abs(windingNumber(builtLoop(outline), x, y));
    std::vector<Loop> loops = tracedLoops(outline);
    if (windingNumber(loops[0], x, y) == 0) return 0;
    for (std::size_t i = 1; i < loops.size(); ++i)
        if (windingNumber(loops[i], x, y) != 0) return 0;
    return 1;
}

double writtenArea(const Outline &outline)
{
    if (outline.traced == 0) return loopArea(builtLoop(outline));
    std::vector<Loop> loops = tracedLoops(outline);
    double area = loopArea(loops[0]);
    for (std::size_t i = 1; i < loops.size(); ++i) area -= loopArea(loops[i]);
    return area;
}

// expectCoveredOnce --
//   Samples a grid over the wire: a point within half the width of the
//   path must be covered by the written areas exactly once, a point
//   farther away not at all. Points within the boundary band are skipped.
void expectCoveredOnce(const std::vector<Outline> &outlines, const std::vector<PathPoint> &path,
                       double halfWidth, double spacing, const std::string &what)
{
    double x0 = path[0].x, x1 = path[0].x, y0 = path[0].y, y1 = path[0].y;
    for (const PathPoint &p : path) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Built outlines are followed once, not at every sample.
    int wrong = 0, judged = 0;
    std::ostringstream first;
    for (double y = y0 - halfWidth - 1.1234; y < y1 + halfWidth + 1; y += spacing) {
        for (double x = x0 - halfWidth - 1.0987; x < x1 + halfWidth + 1; x += spacing) {
            double d = test::distanceToPath(path, x, y);
            if (std::fabs(d - halfWidth) < kBoundaryBand) continue;
            int expected = d < halfWidth ? 1 : 0;
            int cover = 0;
            for (const Outline &outline : outlines) cover += coverOf(outline, x, y);
            ++judged;
            if (cover != expected && wrong++ == 0) {
                first << " first at (" << x << ", " << y << "): covered " << cover << " times, expected " << expected;
            }
        }
    }
    EXPECT_GT(judged, 0) << what;
    EXPECT_EQ(wrong, 0) << what << " of " << judged << " points:" << first.str();
}

struct FoldCase {
    const char *name;
    const char *cif;               // one wire on layer M, as placed
    std::vector<PathPoint> path;   // its path as placed
    double width;
    bool hole;                     // the wire encloses a hole
};

const FoldCase kFoldCases[] = {
    {"turn_back_within_width", "L M; W 20 0 0 100 0 0 10;", {{0, 0}, {100, 0}, {0, 10}}, 20, false},
    {"runs_back_past_start", "L M; W 20 0 0 100 0 -50 0;", {{0, 0}, {100, 0}, {-50, 0}}, 20, false},
    {"closed_ring", "L M; W 20 0 0 100 0 100 100 0 100 0 0;",
     {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 20, true},
    {"mirrored_call", "DS 1; L M; W 20 0 0 100 0 0 10; DF; C 1 MX T 300 0;",
     {{300, 0}, {200, 0}, {300, 10}}, 20, false},
    {"zigzag_short_segments", "L M; W 20 0 0 6 6 12 0 18 6 24 0 30 6;",
     {{0, 0}, {6, 6}, {12, 0}, {18, 6}, {24, 0}, {30, 6}}, 20, false},
    {"scaled_ring", "DS 1 3 2; L M; W 8 0 0 60 0 60 60 0 60 0 0; DF; C 1 R 0 1 T 10 10;",
     {{10, 10}, {10, 100}, {-80, 100}, {-80, 10}, {10, 10}}, 12, true},
};

class FoldedWire : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldedWire, WrittenAreasCoverTheWireOnce)
{
    velhost::RecordingBackend host;
    const FoldCase &c = GetParam();
    test::buildCifText(c.cif);
    const auto &geometry = importState().layerGeometry;
    ASSERT_EQ(geometry.size(), 1u);
    const auto &outlines = geometry.front().outlines;
    ASSERT_FALSE(outlines.empty());
    bool hole = false;
    double area = 0;
    for (const Outline &outline : outlines) {
        EXPECT_EQ(outline.traced, 1);
        for (const OutlineVertex &v : outline.vertices) {
            EXPECT_FALSE(v.arcStart);
            hole = hole || v.inside;
        }
        area += writtenArea(outline);
    }
    EXPECT_EQ(hole, c.hole);
    double halfWidth = c.width / 2;
    expectCoveredOnce(outlines, c.path, halfWidth, 0.37, c.name);
    // Chords lie inside their arcs, by at most a tenth of a unit: the
    // areas fall short of the true one by less than 1%.
    double reference = test::sweptDiskArea(c.path, halfWidth, 0.05);
    EXPECT_LE(area, reference * 1.001);
    EXPECT_NEAR(area, reference, 0.01 * reference);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoldedWire, ::testing::ValuesIn(kFoldCases), velkor_test::NameField{});

// generatedPaths --
//   Wires of three to six points on a small grid, with widths up to the
//   grid's size, so that folds of every kind occur next to ordinary
//   turns; each on a layer of its own.
std::string generatedPaths(int count, std::vector<std::vector<PathPoint>> &paths, std::vector<double> &widths)
{
    test::SeededGenerator g(20261219);
    std::ostringstream cif;
    cif << "DS 1;\n";
    for (int i = 0; i < count; ++i) {
        int width = 2 * (1 + g.below(10));
        int points = 3 + g.below(4);
        std::vector<PathPoint> path;
        cif << "L W" << i << "; W " << width;
        for (int p = 0; p < points; ++p) {
            PathPoint point{static_cast<double>(g.below(40)), static_cast<double>(g.below(40))};
            if (!path.empty() && point.x == path.back().x && point.y == path.back().y) point.x += 1;
            path.push_back(point);
            cif << " " << point.x << " " << point.y;
        }
        cif << ";\n";
        paths.push_back(path);
        widths.push_back(width);
    }
    cif << "DF;\n";
    return cif.str();
}

struct Placement {
    const char *name;
    const char *call;
    double xSign;      // the call mirrors x
    double dx, dy;
};

class GeneratedWires : public ::testing::TestWithParam<Placement> {};

TEST_P(GeneratedWires, EveryWireCoversItsSweptDiskOnce)
{
    velhost::RecordingBackend host;
    const Placement &placement = GetParam();
    const int wires = 120;
    std::vector<std::vector<PathPoint>> paths;
    std::vector<double> widths;
    std::string cif = generatedPaths(wires, paths, widths) + placement.call;
    test::buildCifText(cif);
    const auto &geometry = importState().layerGeometry;
    ASSERT_EQ(geometry.size(), static_cast<std::size_t>(wires));
    int folded = 0;
    for (int i = 0; i < wires; ++i) {
        std::vector<PathPoint> placed;
        for (const PathPoint &p : paths[i]) placed.push_back({placement.xSign * p.x + placement.dx, p.y + placement.dy});
        folded += geometry[i].outlines.front().traced;
        expectCoveredOnce(geometry[i].outlines, placed, widths[i] / 2, 1.3, "wire " + std::to_string(i));
    }
    EXPECT_GT(folded, 0);
    EXPECT_LT(folded, wires);
}

const Placement kPlacements[] = {
    {"plain", "C 1;", 1, 0, 0},
    {"mirrored", "C 1 MX T 5 7;", -1, 5, 7},
};

INSTANTIATE_TEST_SUITE_P(Placements, GeneratedWires, ::testing::ValuesIn(kPlacements), velkor_test::NameField{});

}  // namespace
}  // namespace cifimport
