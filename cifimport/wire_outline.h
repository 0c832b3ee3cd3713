// wire_outline.h --
//
//	Turns a CIF wire (a centre line with a width) into one closed outline:
//	offset lines on both sides, sharp inner corners, arcs around outer
//	corners and half circles at both ends. Arcs are marked with arcStart
//	and a centre vertex, for the neutral file writer to turn into curves.

#ifndef CIFIMPORT_WIRE_OUTLINE_H
#define CIFIMPORT_WIRE_OUTLINE_H

#include <vector>

#include "cif_records.h"
#include "layer_geometry.h"
#include "segment_intersection.h"

namespace cifimport {

// One side of a wire joint as built: the end of the offset segment before
// the joint, the start of the one after it, and where the two met (code
// 0: they did not, and an arc around the joint joins them).
struct JointSide {
    PlanePoint before;
    PlanePoint after;
    SegmentMeeting meeting;
};

// The joint at an inner point of a wire's path: the left unit normals of
// the segments before and after it, and its two sides.
struct WireJoint {
    PlanePoint normalBefore;
    PlanePoint normalAfter;
    JointSide left;
    JointSide right;
};

// A wire outline as built, before placement: its vertices (scaled,
// clockwise, arcs marked), and the joints at the inner points of its path
// in path order (in file units, unscaled).
struct WireShape {
    std::vector<OutlineVertex> outline;
    std::vector<WireJoint> joints;
};

// wireShape --
//   The outline of a wire with the path (file units, at least two points,
//   no two consecutive ones equal), scale s and half width hw (both not
//   0): offset lines, corners and caps as buildWire writes them.
WireShape wireShape(const std::vector<PlanePoint> &path, double s, double hw);

// buildWire --
//   Appends the wire's outline to its layer under the current placement,
//   or prints the wire message when it has no layer. Consecutive equal
//   path points count once. A wire of width 0, or without path points,
//   has no area and builds nothing; a wire whose points are all one point
//   is a round dot and becomes a circle of the wire's width. A negative
//   width counts as its magnitude; a wire scaled to nothing (a = 0) builds
//   nothing either. A wire whose outline would overlap itself is built as
//   the region its swept disk covers instead (wire_fold.h), which may take
//   several outlines.
void buildWire(const CifWire &wire);

}  // namespace cifimport

#endif
