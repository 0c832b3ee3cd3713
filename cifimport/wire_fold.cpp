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
#include "wire_arcs.h"
#include "wire_clearance.h"

namespace cifimport {

namespace {

// appendArcChords --
//   Appends the inner chord points of the arc from s around o to e, which
//   turns clockwise through at most a half turn (the outline has no arc
//   turning against its loop), as the neutral file writer writes it.
void appendArcChords(PlanePoint s, PlanePoint o, PlanePoint e, int chords, PlaneLoop &loop)
{
    ArcSpan span;
    if (!arcSpanOf(s, o, e, span)) {
        return;
    }
    PlanePoint u = span.from;
    PlanePoint v = span.to;
    double r = span.radius;
    double sweep = std::acos(std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0));
    int pieces = std::max(1, static_cast<int>(std::ceil(chords * sweep / kTwoPi)));
    for (int j = 1; j < pieces; ++j) {
        double angle = -sweep * j / pieces;
        double c = std::cos(angle);
        double t = std::sin(angle);
        loop.push_back(PlanePoint{o.x + r * (u.x * c - u.y * t), o.y + r * (u.x * t + u.y * c)});
    }
}

// flattenOutline --
//   The boundary of a wire outline before placement with every arc as
//   chords, in loop order.
PlaneLoop flattenOutline(const std::vector<OutlineVertex> &v, int chords)
{
    PlaneLoop loop;
    std::size_t i = 0;
    while (i < v.size()) {
        loop.push_back(PlanePoint{v[i].x, v[i].y});
        if (v[i].arcStart && i + 2 < v.size()) {
            appendArcChords(PlanePoint{v[i].x, v[i].y}, PlanePoint{v[i + 1].x, v[i + 1].y},
                            PlanePoint{v[i + 2].x, v[i + 2].y}, chords, loop);
            i += 2;
        } else {
            i += 1;
        }
    }
    return loop;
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

}  // namespace

bool wireOutlineFolds(const std::vector<OutlineVertex> &outline, int chords)
{
    return outlineHasArcAgainstLoop(outline) || !coversOnce(flattenOutline(outline, chords));
}

bool wireFolds(const WireShape &shape, const std::vector<PlanePoint> &path, double s, double hw)
{
    return !wireCannotFold(shape, path, s, hw) &&
           wireOutlineFolds(shape.outline, chordsPerCircle(std::fabs(s) * hw, path.size()));
}

const WireFold &wireFoldOf(const CifWire &wire, const WireShape &shape,
                           const std::vector<PlanePoint> &path, double s, double hw)
{
    auto [entry, added] = importState().wireFolds.try_emplace(&wire);
    WireFold &fold = entry->second;
    // A wire of one segment is a stadium, which never folds.
    if (!added || path.size() <= 2) {
        return fold;
    }
    if (!wireFolds(shape, path, s, hw)) {
        return fold;
    }
    std::vector<UnionArea> areas;
    if (!unionOfPolygons(sweptDiskPieces(path, s, hw, chordsPerCircle(std::fabs(s) * hw, path.size())),
                         areas)) {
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
