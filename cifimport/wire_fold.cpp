// wire_fold.cpp --
//
//	Folded wires: the test on the built outline, and the swept disk that
//	replaces it. Both work before placement, where a wire outline runs
//	clockwise. Arcs become chords that lie at most a tenth of a model unit
//	inside them, the import's resolution being one unit.

#include "wire_fold.h"

#include <algorithm>
#include <cmath>

#include "import_state.h"
#include "planar_union.h"

namespace cifimport {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kChordError = 0.1;
constexpr double kFewestChords = 8.0;
constexpr double kMostChords = 1024.0;
// Chords of all disks of one wire together, so that a wire of many points
// and a huge width stays a union of moderate size.
constexpr double kChordBudget = 65536.0;
// How far (as the sine of the angle) an arc may turn against its loop and
// still count as one of zero sweep, where rounding leaves either sign.
constexpr double kWrongWayTolerance = 1e-9;

// appendArcChords --
//   Appends the inner chord points of the arc from s around o to e, which
//   turns clockwise through at most a half turn, as the neutral file
//   writer writes it. False when e lies the other way round from s.
bool appendArcChords(PlanePoint s, PlanePoint o, PlanePoint e, int chords, PlaneLoop &loop)
{
    double r = std::hypot(s.x - o.x, s.y - o.y);
    double re = std::hypot(e.x - o.x, e.y - o.y);
    if (!(r > 0.0 && re > 0.0)) {
        return true;
    }
    PlanePoint u{(s.x - o.x) / r, (s.y - o.y) / r};
    PlanePoint v{(e.x - o.x) / re, (e.y - o.y) / re};
    double cross = u.x * v.y - u.y * v.x;
    if (cross > kWrongWayTolerance) {
        return false;
    }
    double sweep = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
    int pieces = std::max(1, static_cast<int>(std::ceil(chords * sweep / kTwoPi)));
    for (int j = 1; j < pieces; ++j) {
        double angle = -sweep * j / pieces;
        double c = std::cos(angle);
        double t = std::sin(angle);
        loop.push_back(PlanePoint{o.x + r * (u.x * c - u.y * t), o.y + r * (u.x * t + u.y * c)});
    }
    return true;
}

// flattenOutline --
//   The boundary of a wire outline before placement with every arc as
//   chords, in loop order. False when an arc turns against the loop.
bool flattenOutline(const std::vector<OutlineVertex> &v, int chords, PlaneLoop &loop)
{
    std::size_t i = 0;
    while (i < v.size()) {
        loop.push_back(PlanePoint{v[i].x, v[i].y});
        if (v[i].arcStart && i + 2 < v.size()) {
            if (!appendArcChords(PlanePoint{v[i].x, v[i].y}, PlanePoint{v[i + 1].x, v[i + 1].y},
                                 PlanePoint{v[i + 2].x, v[i + 2].y}, chords, loop)) {
                return false;
            }
            i += 2;
        } else {
            i += 1;
        }
    }
    return true;
}

// sweptDiskPieces --
//   One rectangle per path segment and one disk per path point, all
//   running the same way round, scaled: their union is the region the
//   wire covers.
std::vector<PlaneLoop> sweptDiskPieces(const std::vector<PlanePoint> &path, double s, double hw,
                                       int chords)
{
    std::vector<PlaneLoop> pieces;
    pieces.reserve(2 * path.size());
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        PlanePoint a = path[i];
        PlanePoint b = path[i + 1];
        PlanePoint d = unitDirection(a, b);
        PlanePoint n{-d.y * hw, d.x * hw};
        pieces.push_back({{(a.x + n.x) * s, (a.y + n.y) * s},
                          {(a.x - n.x) * s, (a.y - n.y) * s},
                          {(b.x - n.x) * s, (b.y - n.y) * s},
                          {(b.x + n.x) * s, (b.y + n.y) * s}});
    }
    for (const PlanePoint &p : path) {
        PlaneLoop disk(static_cast<std::size_t>(chords));
        for (int k = 0; k < chords; ++k) {
            double angle = kTwoPi * k / chords;
            disk[k] = PlanePoint{(p.x + hw * std::cos(angle)) * s, (p.y + hw * std::sin(angle)) * s};
        }
        pieces.push_back(std::move(disk));
    }
    return pieces;
}

// appendLoop --
//   Appends a loop's vertices, the first marked loopStart, all inside
//   when the loop is a hole.
void appendLoop(std::vector<OutlineVertex> &vertices, const PlaneLoop &loop, bool hole)
{
    for (std::size_t i = 0; i < loop.size(); ++i) {
        OutlineVertex v;
        v.x = loop[i].x;
        v.y = loop[i].y;
        v.loopStart = i == 0;
        v.inside = hole;
        vertices.push_back(v);
    }
}

// chordsPerCircle --
//   The chords a full circle of the radius becomes: enough that none lies
//   more than kChordError inside its arc, within the fewest and the most,
//   and fewer for a path of many points (the budget of the whole wire).
int chordsPerCircle(double radius, std::size_t pathPoints)
{
    double chords = kFewestChords;
    if (radius > kChordError) {
        double step = 2.0 * std::acos(1.0 - kChordError / radius);
        chords = step > 0.0 ? std::ceil(kTwoPi / step) : kMostChords;
    }
    double budget = std::floor(kChordBudget / static_cast<double>(std::max<std::size_t>(pathPoints, 1)));
    chords = std::min({chords, kMostChords, budget});
    return static_cast<int>(std::max(chords, kFewestChords));
}

// outlineFolds --
//   True when the outline, its arcs flattened, does not cover its inside
//   exactly once, or has an arc that turns against the loop (a corner on
//   the inner side of a fold). True too when the test cannot be made.
bool outlineFolds(const std::vector<OutlineVertex> &outline, int chords)
{
    PlaneLoop loop;
    if (!flattenOutline(outline, chords, loop)) {
        return true;
    }
    return !coversOnce(loop);
}

}  // namespace

const WireFold &wireFoldOf(const CifWire &wire, const std::vector<OutlineVertex> &outline,
                           const std::vector<PlanePoint> &path, double s, double hw)
{
    auto [entry, added] = importState().wireFolds.try_emplace(&wire);
    WireFold &fold = entry->second;
    // A wire of one segment is a stadium, which never folds.
    if (!added || path.size() <= 2) {
        return fold;
    }
    int chords = chordsPerCircle(std::fabs(s) * hw, path.size());
    std::vector<UnionArea> areas;
    if (!outlineFolds(outline, chords) ||
        !unionOfPolygons(sweptDiskPieces(path, s, hw, chords), areas)) {
        return fold;
    }
    for (const UnionArea &area : areas) {
        std::vector<OutlineVertex> &vertices = fold.areas.emplace_back();
        appendLoop(vertices, area.outer, false);
        for (const PlaneLoop &hole : area.holes) {
            appendLoop(vertices, hole, true);
        }
    }
    return fold;
}

}  // namespace cifimport
