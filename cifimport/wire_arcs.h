// wire_arcs.h --
//
//	The arcs of a wire outline as the neutral file writer turns them:
//	clockwise (before placement), through at most a half turn. What the
//	fold test and its quick proof share: how many chords a circle becomes,
//	and whether an arc turns against its loop.

#ifndef CIFIMPORT_WIRE_ARCS_H
#define CIFIMPORT_WIRE_ARCS_H

#include <cstddef>
#include <vector>

#include "layer_geometry.h"
#include "segment_intersection.h"

namespace cifimport {

// A full turn in radians, for arcs and the circles of a wire's disks.
constexpr double kTwoPi = 6.283185307179586;

// An arc from its centre: radius and the unit directions to its start and
// to its end.
struct ArcSpan {
    double radius;
    PlanePoint from;
    PlanePoint to;
};

// arcSpanOf --
//   Fills span for the arc from s around o to e; false, span unset, when s
//   or e is the centre itself (an arc of no size).
bool arcSpanOf(PlanePoint s, PlanePoint o, PlanePoint e, ArcSpan &span);

// outlineHasArcAgainstLoop --
//   True when an arc of the outline (before placement) ends counterclockwise
//   of its start by more than a rounding's worth: the inner side of a joint
//   whose offset segments did not meet, which the writer would turn the
//   long way round.
bool outlineHasArcAgainstLoop(const std::vector<OutlineVertex> &outline);

// chordsPerCircle --
//   The chords a full circle of the radius (model units) becomes: enough
//   that none lies more than a tenth of a unit inside its arc, at least 8
//   and at most 1024, and fewer for a path of many points (a budget for
//   the whole wire), never fewer than 8.
int chordsPerCircle(double radius, std::size_t pathPoints);

}  // namespace cifimport

#endif
