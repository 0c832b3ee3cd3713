// wire_arcs.cpp --
//
//	Arcs of wire outlines: their span, the test for one turning against
//	its loop, and the chords of a circle.

#include "wire_arcs.h"

#include <algorithm>
#include <cmath>

namespace cifimport {

namespace {

constexpr double kChordError = 0.1;
constexpr double kFewestChords = 8.0;
constexpr double kMostChords = 1024.0;
// Chords of all disks of one wire together, so that a wire of many points
// and a huge width stays a union of moderate size.
constexpr double kChordBudget = 65536.0;
// How far (as the sine of the angle) an arc may turn against its loop and
// still count as one of zero sweep, where rounding leaves either sign.
constexpr double kWrongWayTolerance = 1e-9;

}  // namespace

bool arcSpanOf(PlanePoint s, PlanePoint o, PlanePoint e, ArcSpan &span)
{
    double r = std::hypot(s.x - o.x, s.y - o.y);
    double re = std::hypot(e.x - o.x, e.y - o.y);
    if (!(r > 0.0 && re > 0.0)) {
        return false;
    }
    span = ArcSpan{r, {(s.x - o.x) / r, (s.y - o.y) / r}, {(e.x - o.x) / re, (e.y - o.y) / re}};
    return true;
}

bool outlineHasArcAgainstLoop(const std::vector<OutlineVertex> &v)
{
    // The same walk as the flattening: an arc takes its start, centre and
    // end; an arc flag on one of the last two vertices is no arc.
    std::size_t i = 0;
    while (i < v.size()) {
        ArcSpan span;
        if (v[i].arcStart && i + 2 < v.size()) {
            if (arcSpanOf(PlanePoint{v[i].x, v[i].y}, PlanePoint{v[i + 1].x, v[i + 1].y},
                          PlanePoint{v[i + 2].x, v[i + 2].y}, span) &&
                span.from.x * span.to.y - span.from.y * span.to.x > kWrongWayTolerance) {
                return true;
            }
            i += 2;
        } else {
            i += 1;
        }
    }
    return false;
}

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

}  // namespace cifimport
