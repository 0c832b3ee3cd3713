// wire_clearance_test.cpp --
//
//	The quick proof that a wire cannot fold against the fold test itself:
//	on many generated wires of every kind (routing, random paths, U-turns
//	and jogs just inside and just outside the width, rings, straight runs,
//	sharp corners; widths from tiny to huge, scales plain, negative and
//	mirrored paths) the proof never clears a wire the fold test finds
//	folded, and it clears the plain ones it is there for. A table of
//	named wires pins what it clears at the edges.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "case_name.h"
#include "seeded_generator.h"
#include "wire_arcs.h"
#include "wire_clearance.h"
#include "wire_fold.h"
#include "wire_outline.h"

namespace cifimport {
namespace {

using Path = std::vector<PlanePoint>;

struct Verdicts {
    bool cleared;   // the quick proof: cannot fold
    bool folds;     // the fold test
};

Verdicts verdictsOf(const Path &path, double s, double hw)
{
    WireShape shape = wireShape(path, s, hw);
    int chords = chordsPerCircle(std::fabs(s) * hw, path.size());
    return Verdicts{wireCannotFold(shape, path, s, hw), wireOutlineFolds(shape.outline, chords)};
}

// ---- Named wires at the edges -------------------------------------------

struct EdgeCase {
    const char *name;
    Path path;
    double width;
    bool cleared;
    bool folds;
};

const EdgeCase kEdgeCases[] = {
    {"ell", {{0, 0}, {100, 0}, {100, 100}}, 10, true, false},
    {"ell_turning_left", {{0, 0}, {100, 0}, {100, -100}}, 10, true, false},
    {"diagonal_run_straight_on", {{0, 0}, {30, 40}, {90, 120}, {90, 400}}, 10, true, false},
    {"level_run_straight_on", {{0, 0}, {50, 0}, {170, 0}, {170, 90}}, 8, true, false},
    {"u_turn_clear_of_width", {{0, 0}, {200, 0}, {200, 12}, {0, 12}}, 10, true, false},
    {"u_turn_touching", {{0, 0}, {200, 0}, {200, 10}, {0, 10}}, 10, false, false},
    {"u_turn_within_width", {{0, 0}, {200, 0}, {200, 8}, {0, 8}}, 10, false, true},
    {"jog_clear_of_width", {{0, 0}, {100, 0}, {100, 30}, {200, 30}}, 20, true, false},
    {"turn_back", {{0, 0}, {100, 0}, {0, 0}}, 10, false, true},
    {"ring_closed", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 20, false, true},
    {"ring_gap_over_width", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 22}}, 20, true, false},
    {"ring_gap_under_width", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 18}}, 20, false, true},
    {"sharp_corner_long_legs", {{0, 0}, {400, 0}, {0, 40}}, 10, true, false},
    {"sharp_corner_short_leg", {{0, 0}, {5, 0}, {0, 30}}, 10, false, true},
    {"zigzag_within_width", {{0, 0}, {6, 6}, {12, 0}, {18, 6}, {24, 0}}, 20, false, true},
};

class EdgeWire : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeWire, ClearedAndFoldedAsExpected)
{
    const EdgeCase &c = GetParam();
    Verdicts v = verdictsOf(c.path, 1.0, c.width / 2);
    EXPECT_EQ(v.cleared, c.cleared);
    EXPECT_EQ(v.folds, c.folds);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeWire, ::testing::ValuesIn(kEdgeCases), velkor_test::NameField{});

// ---- Generated wires ----------------------------------------------------

using test::SeededGenerator;

double pick(SeededGenerator &g, std::initializer_list<double> values)
{
    return values.begin()[g.below(static_cast<int>(values.size()))];
}

// routingPath --
//   Three to six points, each segment level, upright or at 45 degrees,
//   turning either way, of 1 to 2000 units.
Path routingPath(SeededGenerator &g, double width)
{
    static const PlanePoint kHeadings[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int heading = g.below(8);
    Path path{{static_cast<double>(g.below(200000)), static_cast<double>(g.below(200000))}};
    int points = 3 + g.below(4);
    for (int i = 1; i < points; ++i) {
        double length = g.below(4) == 0 ? 1 + g.below(static_cast<int>(3 * width) + 1) : 1 + g.below(2000);
        path.push_back({path.back().x + kHeadings[heading].x * length, path.back().y + kHeadings[heading].y * length});
        heading = (heading + static_cast<int>(pick(g, {2, 6, 1, 7, 2, 6, 3, 5}))) % 8;
    }
    return path;
}

// randomPath --
//   Three to twelve points anywhere in a square of the given side.
Path randomPath(SeededGenerator &g, int side)
{
    Path path;
    int points = 3 + g.below(10);
    while (static_cast<int>(path.size()) < points) {
        PlanePoint p{static_cast<double>(g.below(side)), static_cast<double>(g.below(side))};
        if (path.empty() || p.x != path.back().x || p.y != path.back().y) path.push_back(p);
    }
    return path;
}

// uTurnPath --
//   Out, across by a gap close to the width, and back, or the same with
//   a second U-turn: the gap lies a few units either side of the width.
Path uTurnPath(SeededGenerator &g, double width)
{
    double length = 20 + g.below(400);
    double gap = std::max(1.0, width + g.below(9) - 4);
    Path path{{0, 0}, {length, 0}, {length, gap}, {0, gap}};
    if (g.below(2) == 0) path.push_back({0, 2 * gap});
    return path;
}

// jogPath --
//   A level run that steps aside by about the width and runs on, the
//   step straight or slanted.
Path jogPath(SeededGenerator &g, double width)
{
    double length = 10 + g.below(300);
    double step = std::max(1.0, width + g.below(9) - 4);
    double slant = g.below(3) * step;
    return {{0, 0}, {length, 0}, {length + slant, step}, {2 * length + slant, step}};
}

// ringPath --
//   A rectangle whose end stops short of its start by about the width.
Path ringPath(SeededGenerator &g, double width)
{
    double side = 3 * width + g.below(300);
    double gap = std::max(1.0, width + g.below(9) - 4);
    return {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, gap}};
}

// straightPath --
//   Points along one line (level or slanted), then a turn.
Path straightPath(SeededGenerator &g, double)
{
    double dx = 1 + g.below(7);
    double dy = g.below(5);
    Path path{{0, 0}};
    int points = 2 + g.below(4);
    for (int i = 1; i <= points; ++i) {
        double k = i * (1 + g.below(30));
        path.push_back({path.back().x + dx * k, path.back().y + dy * k});
    }
    path.push_back({path.back().x - dy * 50, path.back().y + dx * 50});
    return path;
}

// sharpPath --
//   A corner of any angle with legs from very short to long.
Path sharpPath(SeededGenerator &g, double width)
{
    double a = 0.02 + 3.1 * g.below(1000) / 1000.0;
    double first = 1 + g.below(static_cast<int>(4 * width) + 2);
    double second = g.below(2) == 0 ? 1 + g.below(static_cast<int>(4 * width) + 2) : 500 + g.below(2000);
    PlanePoint turn{std::round(first), 0};
    PlanePoint end{std::round(turn.x + second * std::cos(a)), std::round(second * std::sin(a))};
    Path path{{0, 0}, turn};
    if (end.x != turn.x || end.y != turn.y) path.push_back(end);
    return path;
}

struct GeneratedKind {
    const char *name;
    Path (*make)(SeededGenerator &, double);
    // At least this share of the ordinary wires (widths to 500 at scales
    // 0.5 to 3.5) that the fold test passes must be cleared (0: none asked).
    double clearedShare;
};

Path randomSmall(SeededGenerator &g, double) { return randomPath(g, 60); }
Path randomLarge(SeededGenerator &g, double) { return randomPath(g, 20000); }

const GeneratedKind kKinds[] = {
    {"routing", routingPath, 0.9},
    {"random_small", randomSmall, 0.0},
    {"random_large", randomLarge, 0.0},
    {"u_turns", uTurnPath, 0.5},
    {"jogs", jogPath, 0.5},
    {"rings", ringPath, 0.5},
    {"straight_runs", straightPath, 0.5},
    {"sharp_corners", sharpPath, 0.5},
};

// Widths from a hundredth of a unit (tiny, at scale 0.001) to a million,
// at scales including negative ones.
struct Sizing {
    double width;
    double scale;
};

Sizing sizingOf(SeededGenerator &g)
{
    return Sizing{pick(g, {1, 2, 3, 5, 8, 10, 15, 20, 40, 100, 500, 5000, 1e6}),
                  pick(g, {1, 1, 1, 1, 0.001, 0.01, 0.5, 3.5, 100, -1, -2.5})};
}

class GeneratedWire : public ::testing::TestWithParam<GeneratedKind> {};

TEST_P(GeneratedWire, ClearedOnlyWhereTheFoldTestFindsNoFold)
{
    const GeneratedKind &kind = GetParam();
    SeededGenerator g(0x51ea5e + static_cast<std::uint64_t>(kind.name[0]) * 131 + std::string(kind.name).size());
    int passed = 0;
    int cleared = 0;
    for (int i = 0; i < 1500; ++i) {
        Sizing size = sizingOf(g);
        Path path = kind.make(g, size.width);
        if (path.size() < 3) continue;
        for (int mirror = 0; mirror < 2; ++mirror) {
            Path placed = path;
            if (mirror == 1) {
                for (PlanePoint &p : placed) p.x = -p.x;
            }
            Verdicts v = verdictsOf(placed, size.scale, size.width / 2);
            EXPECT_FALSE(v.cleared && v.folds) << kind.name << " wire " << i << (mirror ? " mirrored" : "")
                                               << " width " << size.width << " scale " << size.scale;
            bool ordinary = size.width <= 500 && std::fabs(size.scale) >= 0.5 && std::fabs(size.scale) <= 3.5;
            passed += ordinary && !v.folds ? 1 : 0;
            cleared += ordinary && v.cleared ? 1 : 0;
        }
    }
    ASSERT_GT(passed, 0);
    EXPECT_GE(cleared, kind.clearedShare * passed) << cleared << " of " << passed << " cleared";
}

INSTANTIATE_TEST_SUITE_P(Kinds, GeneratedWire, ::testing::ValuesIn(kKinds), velkor_test::NameField{});

}  // namespace
}  // namespace cifimport
