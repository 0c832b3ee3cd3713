// polygon_test.cpp --
//
//	Polygon clean-up: simple, repeated, crossed, keyhole and out-and-back
//	polygons, the trace failures and the area warnings, a property check
//	over many generated polygons, and the box index against the plain
//	pairwise pass.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "polygon_cleanup.h"
#include "cif_test_support.h"
#include "recording_backend.h"
#include "seeded_generator.h"
#include "segment_intersection.h"

namespace cifimport {
namespace {

using test::SeededGenerator;

struct V {
    double x, y;
    bool loopStart;
    bool inside;
    bool operator==(const V &o) const
    {
        return x == o.x && y == o.y && loopStart == o.loopStart && inside == o.inside;
    }
};

std::ostream &operator<<(std::ostream &os, const V &v)
{
    return os << "(" << v.x << ", " << v.y << (v.loopStart ? " start" : "")
              << (v.inside ? " inside" : "") << ")";
}

using Path = std::vector<PlanePoint>;

Outline outlineOf(const Path &path)
{
    Outline outline;
    for (PlanePoint p : path) {
        OutlineVertex v;
        v.x = p.x;
        v.y = p.y;
        outline.vertices.push_back(v);
    }
    return outline;
}

std::vector<V> verticesOf(const Outline &outline)
{
    std::vector<V> vertices;
    for (const OutlineVertex &v : outline.vertices) {
        vertices.push_back(V{v.x, v.y, v.loopStart, v.inside});
    }
    return vertices;
}

std::vector<V> cleaned(const Path &path, SplitSearch search = SplitSearch::boxIndex)
{
    Outline outline = outlineOf(path);
    cleanPolygon(outline, search);
    return verticesOf(outline);
}

const std::string kTwoOutside =
    "Found an Area with 2 Outside Loops. Area will \t\t\t\t\t\tgenerate errors in VELKOR. "
    "Construct from Lines by Hand in VELKOR";
const std::string kTwoInside =
    "Found an Area with 2 Inside Loops. Area will \t\t\tgenerate errors in VELKOR. "
    "Construct from Lines by Hand in VELKOR";

struct PolygonCase {
    const char *name;
    Path path;
    std::vector<V> loops;
    std::vector<std::string> warnings;   // level 2
};

const PolygonCase kPolygonCases[] = {
    {"simple", {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
     {{0, 0, true, false}, {10, 0, false, false}, {10, 10, false, false}, {0, 10, false, false}},
     {}},
    {"repeated first point", {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
     {{0, 0, true, false}, {10, 0, false, false}, {10, 10, false, false}}, {}},
    {"crossed square", {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
     {{0, 0, true, false}, {5, 5, false, false}, {0, 10, false, false},
      {10, 10, true, false}, {10, 0, false, false}, {5, 5, false, false}},
     {kTwoOutside}},
    {"keyhole",
     {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}, {25, 50}, {25, 75}, {75, 75}, {75, 25},
      {25, 25}, {25, 50}, {0, 50}},
     {{0, 0, true, false}, {100, 0, false, false}, {100, 100, false, false},
      {0, 100, false, false}, {0, 50, false, false},
      {25, 50, true, true}, {25, 75, false, true}, {75, 75, false, true}, {75, 25, false, true},
      {25, 25, false, true}},
     {}},
    // The two-vertex loop closes, empties the outline and is dropped.
    {"out and back", {{0, 0}, {10, 0}, {0, 0}}, {}, {}},
    {"two points", {{0, 0}, {10, 5}}, {}, {}},
    // The tail of a lollipop closes a two-vertex loop; the head is kept.
    // The outside point sees both loops through an odd number of edges.
    {"all loops inside", {{1, 4}, {1, 4}, {5, 8}, {6, 5}, {0, 3}, {5, 8}, {5, 5}},
     {{5, 8, true, true}, {6, 5, false, true}, {0, 3, false, true}, {1, 4, false, true},
      {5, 5, true, true}, {1, 4, false, true}, {5, 8, false, true}},
     {kTwoInside}},
    {"lollipop", {{0, 0}, {10, 0}, {20, 10}, {20, -10}, {10, 0}},
     {{20, 10, true, false}, {20, -10, false, false}, {10, 0, false, false}}, {}},
};

class CleanPolygon : public testing::TestWithParam<PolygonCase> {};

TEST_P(CleanPolygon, TracesLoopsAndMarksHoles)
{
    velhost::RecordingBackend host;
    const PolygonCase &c = GetParam();
    for (SplitSearch search : {SplitSearch::everyPair, SplitSearch::boxIndex}) {
        host.clear();
        EXPECT_EQ(cleaned(c.path, search), c.loops) << c.name;
        std::vector<std::string> warnings;
        for (const auto &m : host.messages) {
            EXPECT_EQ(m.level, 2) << c.name;
            warnings.push_back(m.text);
        }
        EXPECT_EQ(warnings, c.warnings) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanPolygon, testing::ValuesIn(kPolygonCases),
                         velkor_test::NameField());

TEST(CleanPolygon, EmptyOutlineStaysEmpty)
{
    velhost::RecordingBackend host;
    Outline outline;
    cleanPolygon(outline);
    EXPECT_TRUE(outline.vertices.empty());
    EXPECT_EQ(outline.traced, 0);
}

// roundPolygon --
//   A regular polygon of n corners on integer-rounded points of a circle.
Path roundPolygon(int n, double radius)
{
    Path path;
    for (int i = 0; i < n; ++i) {
        double a = 6.283185307179586 * i / n;
        path.push_back({std::round(radius * std::cos(a)), std::round(radius * std::sin(a))});
    }
    return path;
}

// comb --
//   A comb: a long bar whose bottom edge runs out and back along a short
//   spike at every tenth unit. The trace from the first corner spends three
//   steps on each spike, and closes after the spikes and the three corners
//   of the top.
Path comb(int spikes)
{
    Path path{{0, 0}};
    for (int k = 1; k <= spikes; ++k) {
        path.push_back({10.0 * k, 0});
        path.push_back({10.0 * k, -5});
        path.push_back({10.0 * k, 0});
    }
    path.push_back({10.0 * spikes, 100});
    path.push_back({5.0 * spikes, 100});
    path.push_back({0, 100});
    return path;
}

// A star of 301 points on a circle, each joined to the one 150 further on,
// crosses itself some 45,000 times: cleaning it would take hours, so the
// clean-up gives up at once and the outline keeps its placed vertices.
TEST(CleanPolygon, PolygonCrossingItselfEverywhereIsKeptAsPlaced)
{
    velhost::RecordingBackend host;
    Path circle = roundPolygon(301, 10000);
    Path star;
    for (int i = 0; i < 301; ++i) star.push_back(circle[static_cast<size_t>(i * 150 % 301)]);
    Outline outline = outlineOf(star);
    std::vector<V> placed = verticesOf(outline);
    cleanPolygon(outline);
    EXPECT_EQ(verticesOf(outline), placed);
    EXPECT_EQ(outline.traced, 0);
    EXPECT_EQ(host.output, "   --- ERROR: poly entity crosses itself more than 1000 times, kept as placed\n");
}

// Splitting this polygon by the rules as they stand puts a crossing next
// to a corner beyond the 32-bit range and then splits one edge without
// end, until the limit stops it; the sound rules, under which edges that
// share a corner meet only there, clean it up into three loops.
TEST(CleanPolygon, PolygonThatSplitOneEdgeWithoutEndCleansUp)
{
    velhost::RecordingBackend host;
    test::buildCifText("L CMC;\nP 2300 30 5 2700 500 2 2147483647 2147483647 555 0;\n");
    const auto &layers = importState().layerGeometry;
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_EQ(layers.front().outlines.size(), 1u);
    const Outline &outline = layers.front().outlines.front();
    EXPECT_EQ(outline.traced, 1);
    std::vector<V> loops = verticesOf(outline);
    EXPECT_EQ(std::count_if(loops.begin(), loops.end(), [](const V &v) { return v.loopStart; }), 3);
    EXPECT_EQ(loops, cleaned({{2300, 30}, {5, 2700}, {500, 2}, {2147483647, 2147483647}, {555, 0}},
                             SplitSearch::everyPair));
    EXPECT_EQ(host.output.find("crosses itself"), std::string::npos);
    resetImport();
}

// One edge, the closing one, crosses every tooth of a long zigzag: every
// split counts towards the limit, also those of one edge in one pass, and
// the polygon is kept as placed.
TEST(CleanPolygon, OneEdgeCrossingTooOftenIsKeptAsPlaced)
{
    velhost::RecordingBackend host;
    Path zigzag{{-1, 5}};
    for (int k = 0; k <= 1200; ++k) {
        zigzag.push_back({10.0 * k, k % 2 == 0 ? 0.0 : 10.0});
    }
    zigzag.push_back({12001, 5});
    Outline outline = outlineOf(zigzag);
    cleanPolygon(outline);
    EXPECT_EQ(verticesOf(outline), verticesOf(outlineOf(zigzag)));
    EXPECT_EQ(outline.traced, 0);
    EXPECT_EQ(host.output, "   --- ERROR: poly entity crosses itself more than 1000 times, kept as placed\n");
}

// zigzagStar --
//   A zigzag star: corners around a circle alternately at the full and at
//   half the radius, closed through the origin. It is simple, but at a
//   radius of 1e7 the intersection test puts the meeting point of many
//   pairs of neighbouring edges a unit off their shared corner.
Path zigzagStar(int corners, double radius)
{
    Path path;
    for (int k = 0; k < corners - 1; ++k) {
        double a = 6.283185307179586 * k / corners;
        double r = k % 2 == 0 ? radius : radius * 0.5;
        path.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
    }
    path.push_back({0, 0});
    return path;
}

struct LargeStarCase {
    const char *name;
    int corners;
    std::vector<SplitSearch> searches;   // the pairwise pass takes seconds at 20,000
};

class LargeSimplePolygon : public testing::TestWithParam<LargeStarCase> {};

// By the rules as they stand the 8,401-corner star's traces all get stuck
// and the outline is emptied; the 20,000-corner one needs more than 1000
// splits. Both come out as placed, as one loop.
TEST_P(LargeSimplePolygon, ComesOutUnchanged)
{
    velhost::RecordingBackend host;
    Path star = zigzagStar(GetParam().corners, 1e7);
    int offCorner = 0;
    for (std::size_t k = 0; k + 2 < star.size(); ++k) {
        offCorner += intersectSegments(star[k], star[k + 1], star[k + 1], star[k + 2]).code == -1;
    }
    EXPECT_GT(offCorner, 100);
    std::vector<V> expected = verticesOf(outlineOf(star));
    expected.front().loopStart = true;
    for (SplitSearch search : GetParam().searches) {
        Outline outline = outlineOf(star);
        testing::internal::CaptureStdout();
        cleanPolygon(outline, search);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(verticesOf(outline), expected);
        EXPECT_EQ(outline.traced, 1);
    }
    EXPECT_TRUE(host.output.empty());
}

INSTANTIATE_TEST_SUITE_P(ZigzagStars, LargeSimplePolygon,
                         testing::Values(LargeStarCase{"corners8401", 8401,
                                                       {SplitSearch::everyPair, SplitSearch::boxIndex}},
                                         LargeStarCase{"corners20000", 20000, {SplitSearch::boxIndex}}),
                         [](const testing::TestParamInfo<LargeStarCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(CleanPolygon, TraceClosesAtTheLastStepAllowed)
{
    velhost::RecordingBackend host;
    // 3 * 3332 + 4 steps: exactly the limit.
    Outline outline = outlineOf(comb(3332));
    testing::internal::CaptureStdout();
    cleanPolygon(outline);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(outline.vertices.size(), 3336u);
    EXPECT_EQ((V{outline.vertices[3332].x, outline.vertices[3332].y, false, false}),
              (V{33320, 0, false, false}));
    EXPECT_EQ(outline.vertices[3335].x, 0);
    EXPECT_EQ(outline.vertices[3335].y, 100);
}

// One spike more than the steps allowed. By the rules as they stand the
// first corner and each top corner start a trace that gets stuck, and
// every spike then closes a two-vertex loop, which empties the outline;
// the sound rules let a trace take twice the edge count in steps.
TEST(CleanPolygon, TraceBeyondTheStepLimitClosesUnderTheSoundRules)
{
    velhost::RecordingBackend host;
    Outline outline = outlineOf(comb(3333));
    testing::internal::CaptureStdout();
    cleanPolygon(outline);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(outline.vertices.size(), 3337u);
    EXPECT_EQ(outline.vertices[3333].x, 33330);
    EXPECT_EQ(outline.vertices[3336].x, 0);
    EXPECT_EQ(outline.vertices[3336].y, 100);
}

// A ring of 10001 corners: by the rules as they stand every corner starts
// a trace that gets stuck. It comes out as one loop of its corners.
TEST(CleanPolygon, RingBeyondTheStepLimitComesOutAsOneLoop)
{
    velhost::RecordingBackend host;
    Path path = roundPolygon(10001, 1e7);
    Outline outline = outlineOf(path);
    testing::internal::CaptureStdout();
    cleanPolygon(outline);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<V> expected = verticesOf(outlineOf(path));
    expected.front().loopStart = true;
    EXPECT_EQ(outline.traced, 1);
    EXPECT_EQ(verticesOf(outline), expected);
}

// The edges of every loop of an outline.
struct LoopEdges {
    std::vector<std::vector<std::pair<PlanePoint, PlanePoint>>> loops;
};

LoopEdges loopEdgesOf(const Outline &outline)
{
    LoopEdges result;
    const auto &v = outline.vertices;
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= v.size(); ++i) {
        if (i == v.size() || v[i].loopStart) {
            std::vector<std::pair<PlanePoint, PlanePoint>> edges;
            for (std::size_t j = begin; j < i; ++j) {
                std::size_t k = j + 1 < i ? j + 1 : begin;
                edges.push_back({{v[j].x, v[j].y}, {v[k].x, v[k].y}});
            }
            result.loops.push_back(edges);
            begin = i;
        }
    }
    return result;
}

// sideOf --
//   The side of c seen along a -> b: positive on the left; within a
//   relative tolerance of the line it counts as on it.
int sideOf(PlanePoint a, PlanePoint b, PlanePoint c)
{
    double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    double scale = std::fabs((b.x - a.x) * (c.y - a.y)) + std::fabs((b.y - a.y) * (c.x - a.x));
    if (std::fabs(cross) <= 1e-9 * scale) {
        return 0;
    }
    return cross > 0 ? 1 : -1;
}

// edgesCross --
//   Two edges cross when each has its ends strictly on both sides of the
//   other; edges that share an end, or touch, do not cross.
bool edgesCross(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d)
{
    return sideOf(a, b, c) * sideOf(a, b, d) < 0 && sideOf(c, d, a) * sideOf(c, d, b) < 0;
}

// expectClosedFiniteLoops --
//   A cleaned polygon as the writer takes it: no vertices at all, or loops
//   of at least three finite vertices, without arcs.
void expectClosedFiniteLoops(const Outline &outline, int index)
{
    for (const OutlineVertex &p : outline.vertices) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "polygon " << index;
        ASSERT_FALSE(p.arcStart) << "polygon " << index;
    }
    if (!outline.vertices.empty() && outline.traced == 1) {
        ASSERT_TRUE(outline.vertices.front().loopStart) << "polygon " << index;
    }
    for (const auto &loop : loopEdgesOf(outline).loops) {
        ASSERT_GE(loop.size(), 3u) << "polygon " << index;
    }
}

// expectCleanLoops --
//   ... and no edge of one loop crosses an edge of another.
void expectCleanLoops(const Outline &outline, int index)
{
    expectClosedFiniteLoops(outline, index);
    LoopEdges edges = loopEdgesOf(outline);
    for (std::size_t a = 0; a < edges.loops.size(); ++a) {
        for (std::size_t b = a + 1; b < edges.loops.size(); ++b) {
            for (const auto &ea : edges.loops[a]) {
                for (const auto &eb : edges.loops[b]) {
                    ASSERT_FALSE(edgesCross(ea.first, ea.second, eb.first, eb.second))
                        << "polygon " << index << ": loops " << a << " and " << b << " cross";
                }
            }
        }
    }
}

// generatedPolygons --
//   Polygons of three to n points on a small grid: crossings, touching
//   points, collinear overlaps, repeated points and cuts back along an
//   edge all occur. Some are scaled by a non-integer factor, as placed
//   polygons are.
std::vector<Path> generatedPolygons(int count, int maxPoints, int grid, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        int n = 3 + g.below(maxPoints - 2);
        double scale = g.below(4) == 0 ? 0.37 : 1.0;
        Path path;
        for (int p = 0; p < n; ++p) {
            if (p > 0 && g.below(6) == 0) {
                path.push_back(path[g.below(p)]);   // back to an earlier point
            } else {
                path.push_back({g.below(grid) * scale, g.below(grid) * scale});
            }
        }
        polygons.push_back(path);
    }
    return polygons;
}

// wavyPolygons --
//   Large polygons that are simple but for a few local crossings: corners
//   around a circle at random radii, some neighbours swapped.
std::vector<Path> wavyPolygons(int count, int corners, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        Path path;
        for (int k = 0; k < corners; ++k) {
            double a = 6.283185307179586 * k / corners;
            double r = 1000 + g.below(300);
            path.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
        }
        for (int swaps = corners / 20; swaps > 0; --swaps) {
            std::size_t k = static_cast<std::size_t>(g.below(corners - 1));
            std::swap(path[k], path[k + 1]);
        }
        polygons.push_back(path);
    }
    return polygons;
}

// layoutPolygons --
//   Outlines of the shapes layouts describe: star-shaped polygons around
//   the origin, either way round, some with the first point repeated, some
//   with a convex hole reached along a cut from an outer corner and back.
std::vector<Path> layoutPolygons(int count, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    auto corner = [](double angle, double radius) {
        return PlanePoint{std::round(radius * std::cos(angle)), std::round(radius * std::sin(angle))};
    };
    for (int i = 0; i < count; ++i) {
        int n = 3 + g.below(14);
        bool hole = g.below(2) == 0;
        double inner = 10 + g.below(20);
        // Far enough out that no outer edge comes near the hole.
        double clear = (inner + 5) / std::min(std::cos(3.141592653589793 / n),
                                              std::sin(6.283185307179586 / n));
        Path outer;
        for (int k = 0; k < n; ++k) {
            outer.push_back(corner(6.283185307179586 * k / n, clear + g.below(60)));
        }
        Path path;
        if (hole) {
            // Around the outside, along the cut at angle 0, around the hole
            // the other way, back along the cut.
            int m = 3 + g.below(6);
            path = outer;
            path.push_back(outer[0]);
            for (int k = 0; k < m; ++k) {
                path.push_back(corner(-6.283185307179586 * k / m, inner));
            }
            path.push_back(corner(0, inner));
        } else {
            path = outer;
            if (g.below(3) == 0) {
                path.push_back(outer[0]);
            }
        }
        if (g.below(2) == 0) {
            std::reverse(path.begin(), path.end());
        }
        polygons.push_back(path);
    }
    return polygons;
}

TEST(CleanPolygonProperty, LayoutPolygonsGiveOneOuterLoopAndMarkedHoles)
{
    velhost::RecordingBackend host;
    std::vector<Path> polygons = layoutPolygons(2000, 5);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Outline outline = outlineOf(polygons[i]);
        cleanPolygon(outline);
        expectCleanLoops(outline, static_cast<int>(i));
        // One loop stays outside; the loop of the hole's corners is inside.
        int outerLoops = 0;
        bool inside = false;
        for (const OutlineVertex &v : outline.vertices) {
            if (v.loopStart) {
                inside = v.inside;
                outerLoops += inside ? 0 : 1;
            }
            ASSERT_EQ(v.inside, inside) << "polygon " << i;
            if (inside) {
                ASSERT_LE(std::hypot(v.x, v.y), 30.0) << "polygon " << i;
            }
        }
        ASSERT_EQ(outerLoops, 1) << "polygon " << i << ": " << testing::PrintToString(verticesOf(outlineOf(polygons[i])));
    }
    EXPECT_TRUE(host.messages.empty());
}

// Self-crossing polygons: the loops traced follow the edges in the order
// they were made, so loops may overlap, but every outline is still either
// empty or closed loops of at least three finite points.
TEST(CleanPolygonProperty, CrossingPolygonsGiveClosedFiniteLoops)
{
    velhost::RecordingBackend host;
    std::vector<Path> polygons = generatedPolygons(3000, 10, 20, 7);
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Outline outline = outlineOf(polygons[i]);
        testing::internal::CaptureStdout();
        cleanPolygon(outline);
        testing::internal::GetCapturedStdout();
        expectClosedFiniteLoops(outline, static_cast<int>(i));
    }
}

// starPath --
//   A star of the given corners around the centre, turning counter-clockwise
//   (clockwise if asked): each corner's radius is cut by up to swing of it
//   at random; coordinates rounded to whole units unless fractional.
Path starPath(SeededGenerator &g, int corners, PlanePoint centre, double radius, double swing,
              bool fractional, bool clockwise)
{
    Path path;
    for (int k = 0; k < corners; ++k) {
        double a = 6.283185307179586 * k / corners;
        double r = radius * (1 - swing * g.unit());
        PlanePoint p{centre.x + r * std::cos(a),
                     clockwise ? centre.y - r * std::sin(a) : centre.y + r * std::sin(a)};
        path.push_back(fractional ? p : PlanePoint{std::round(p.x), std::round(p.y)});
    }
    return path;
}

// largePolygons --
//   Large polygons anywhere up to the ends of the 32-bit range: stars whose
//   radius swings from corner to corner by up to all of it, at radii from
//   a hundred units to 2^30 and centres out to 2^31, with some neighbours
//   swapped (crossings), some cut in to a hole and back, some with
//   fractional coordinates; and small crossing polygons blown up to such
//   coordinates.
std::vector<Path> largePolygons(int count, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        int corners = 50 + g.below(1500);
        double radius = std::ldexp(1.0, 7 + g.below(24));
        double reach = 2147483647.0 - radius * 2;
        double cx = (g.unit() * 2 - 1) * reach;
        double cy = (g.unit() * 2 - 1) * reach;
        double swing = g.unit();
        bool fractional = g.below(3) == 0;
        Path path = starPath(g, corners, {cx, cy}, radius, swing, fractional, false);
        for (int swaps = g.below(4) == 0 ? corners / 50 : 0; swaps > 0; --swaps) {
            std::size_t k = static_cast<std::size_t>(g.below(corners - 1));
            std::swap(path[k], path[k + 1]);
        }
        if (g.below(4) == 0) {
            PlanePoint first = path.front();
            path.push_back({cx, cy + 0.1 * radius});
            path.push_back({cx - 0.1 * radius, cy - 0.1 * radius});
            path.push_back({cx + 0.1 * radius, cy - 0.1 * radius});
            path.push_back({cx, cy + 0.1 * radius});
            path.push_back(first);
        }
        polygons.push_back(path);
    }
    for (Path path : generatedPolygons(count * 4, 12, 20, seed + 1)) {
        double scale = std::ldexp(1.0, 20 + g.below(7));
        double offset = (g.unit() * 2 - 1) * (2147483647.0 - 20 * scale);
        for (PlanePoint &p : path) {
            p = PlanePoint{p.x * scale + offset, p.y * scale - offset};
        }
        polygons.push_back(path);
    }
    return polygons;
}

// expectSearchesAgree --
//   Both searches clean each polygon alike: the same loops, warnings and
//   trace failures.
void expectSearchesAgree(const std::vector<Path> &polygons)
{
    velhost::RecordingBackend host;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Outline plain = outlineOf(polygons[i]);
        Outline indexed = outlineOf(polygons[i]);
        host.clear();
        testing::internal::CaptureStdout();
        cleanPolygon(plain, SplitSearch::everyPair);
        std::string plainPrinted = testing::internal::GetCapturedStdout();
        std::string plainOutput = host.output;
        std::size_t plainWarnings = host.messages.size();
        testing::internal::CaptureStdout();
        cleanPolygon(indexed, SplitSearch::boxIndex);
        std::string indexedPrinted = testing::internal::GetCapturedStdout();
        ASSERT_EQ(verticesOf(indexed), verticesOf(plain)) << "polygon " << i;
        ASSERT_EQ(indexed.traced, plain.traced) << "polygon " << i;
        ASSERT_EQ(host.messages.size(), 2 * plainWarnings) << "polygon " << i;
        ASSERT_EQ(host.output, plainOutput + plainOutput) << "polygon " << i;
        ASSERT_EQ(indexedPrinted, plainPrinted) << "polygon " << i;
    }
}

TEST(CleanPolygonProperty, GridGivesThePairwiseResultAtLargeCoordinates)
{
    expectSearchesAgree(largePolygons(40, 21));
}

// spikyPolygons --
//   Spiky polygons of a few thousand corners whose radius swings from
//   corner to corner by up to all of it, so that long edges run past many
//   others: some with neighbours swapped (crossings, split edges that the
//   grid registers again), some with corners pulled across the middle
//   (long edges crossing many), some far off the origin or fractional.
std::vector<Path> spikyPolygons(int count, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        int corners = 1000 + g.below(3000);
        double radius = std::ldexp(1.0, 10 + g.below(20));
        double centre = g.below(2) == 0 ? 0.0 : (g.unit() * 2 - 1) * (2147483647.0 - radius * 2);
        double swing = 0.3 + 0.7 * g.unit();
        bool fractional = g.below(3) == 0;
        Path path = starPath(g, corners, {centre, centre}, radius, swing, fractional, true);
        for (int swaps = g.below(2) == 0 ? g.below(40) : 0; swaps > 0; --swaps) {
            std::size_t k = static_cast<std::size_t>(g.below(corners - 1));
            std::swap(path[k], path[k + 1]);
        }
        for (int pulls = g.below(3) == 0 ? 1 + g.below(3) : 0; pulls > 0; --pulls) {
            PlanePoint &p = path[static_cast<std::size_t>(g.below(corners))];
            p = PlanePoint{2 * centre - p.x, 2 * centre - p.y};
        }
        polygons.push_back(path);
    }
    return polygons;
}

TEST(CleanPolygonProperty, GridGivesThePairwiseResultOnSpikyPolygons)
{
    expectSearchesAgree(spikyPolygons(12, 41));
}

// placedAnywhere --
//   The path scaled, turned by quarter turns or mirrored, and moved by up
//   to reach in x and in y, all drawn from g.
Path placedAnywhere(const Path &path, double scale, double reach, SeededGenerator &g)
{
    double ox = std::round((g.below(2001) - 1000) * 1e-3 * reach);
    double oy = std::round((g.below(2001) - 1000) * 1e-3 * reach);
    int turn = g.below(8);
    Path placed;
    for (PlanePoint p : path) {
        double x = p.x, y = p.y;
        if (turn & 1) std::swap(x, y);
        if (turn & 2) x = -x;
        if (turn & 4) y = -y;
        placed.push_back({ox + x * scale, oy + y * scale});
    }
    return placed;
}

// parallelLinePolygons --
//   Polygons that run to and fro along many parallel lines at 45 degrees,
//   long lines and shorter ones in turn, some back to the start round the
//   outside, some straight across the lines. The shorter lines often end
//   on the rising diagonal of a longer line's box, where the intersection
//   test of parallel edges reports a meeting that is on neither line: with
//   the lines falling, far from the line and from its number; with them
//   rising, on the line. Turned by quarter turns and mirrored, moved out
//   to the ends of the 32-bit range, some scaled by a non-integer factor.
std::vector<Path> parallelLinePolygons(int count, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        int lines = 4 + g.below(70);
        int spacing = 2 * (1 + g.below(3));
        int half = 2 * (lines * spacing / 4 + g.below(lines * spacing + 1));   // even
        Path uv;   // along the lines and across them
        for (int k = 0; k < lines; ++k) {
            double v = k * spacing;
            if (k % 2 == 0) {
                uv.push_back({0, v});
                uv.push_back({2.0 * half, v});
            } else {
                uv.push_back({2.0 * half, v});
                uv.push_back({half + (g.below(4) == 0 ? 2.0 * g.below(5) : 0.0), v});
            }
        }
        if (g.below(2) == 0) {
            uv.push_back({-2, static_cast<double>(lines * spacing)});
            uv.push_back({-2, static_cast<double>(-spacing)});
        }
        double scale = std::ldexp(g.below(5) == 0 ? 0.37 : 1.0, g.below(22));
        double reach = 2147483647.0 - (2.0 * half + lines * spacing) * scale;
        for (PlanePoint &p : uv) {
            p = PlanePoint{(p.x + p.y) / 2, (p.y - p.x) / 2};
        }
        polygons.push_back(placedAnywhere(uv, scale, reach, g));
    }
    return polygons;
}

TEST(CleanPolygonProperty, GridGivesThePairwiseResultOnParallelLines)
{
    expectSearchesAgree(parallelLinePolygons(60, 51));
}

// combPolygons --
//   Combs of tall thin teeth, near-parallel and crowded, with one to three
//   bars across them (at their foot, higher up, or slanted), so that many
//   long edges are split and their long pieces fill every cell of the
//   grid along the teeth: upright or turned, mirrored, moved out to the
//   ends of the 32-bit range, some scaled by a non-integer factor.
std::vector<Path> combPolygons(int count, std::uint64_t seed)
{
    SeededGenerator g(seed);
    std::vector<Path> polygons;
    for (int i = 0; i < count; ++i) {
        int teeth = 10 + g.below(140);
        double height = std::ldexp(1.0, 10 + g.below(14));
        double lean = g.below(3);   // how far a tooth's top is off its foot
        Path uv;
        for (int k = 0; k < teeth; ++k) {
            uv.push_back({4.0 * k, 0});
            uv.push_back({4.0 * k + 1 + lean, height});
            uv.push_back({4.0 * k + 2 + lean, height});
            uv.push_back({4.0 * k + 3, 0});
        }
        double right = 4.0 * teeth + 1 + lean;
        for (int bars = 1 + g.below(3), b = 0; b < bars; ++b) {
            double low = b == 0 ? 5.0 : g.below(static_cast<int>(height));
            double high = g.below(2) == 0 ? low : g.below(static_cast<int>(height));
            if (b % 2 == 0) {
                uv.push_back({right, low});
                uv.push_back({-1, high});
            } else {
                uv.push_back({-1, low});
                uv.push_back({right, high});
            }
        }
        uv.push_back({-1, -5});
        double scale = g.below(4) == 0 ? 0.37 : 1.0;
        double reach = 2147483647.0 - (right + height) * scale;
        polygons.push_back(placedAnywhere(uv, scale, reach, g));
    }
    return polygons;
}

TEST(CleanPolygonProperty, GridGivesThePairwiseResultOnCrowdedCombs)
{
    expectSearchesAgree(combPolygons(16, 61));
}

// Where the test's products can overflow, its meeting point may lie
// anywhere; the grid then leaves such polygons to the plain pass.
TEST(CleanPolygonProperty, HugeCoordinatesGiveThePairwiseResult)
{
    std::vector<Path> polygons;
    for (double scale : {1e140, 1e155, 1e200}) {
        for (Path path : generatedPolygons(200, 10, 20, 31)) {
            for (PlanePoint &p : path) p = PlanePoint{p.x * scale, (p.y - 10) * scale};
            polygons.push_back(path);
        }
    }
    expectSearchesAgree(polygons);
}

// The box index leaves out only pairs that cannot meet: every output, the
// warnings and the trace failures printed are those of the pairwise pass.
TEST(CleanPolygonProperty, BoxIndexGivesThePairwiseResult)
{
    std::vector<Path> polygons = generatedPolygons(1500, 10, 20, 11);
    for (const Path &p : wavyPolygons(20, 300, 12)) {
        polygons.push_back(p);
    }
    polygons.push_back(roundPolygon(1000, 1e5));
    expectSearchesAgree(polygons);
}

}  // namespace
}  // namespace cifimport
