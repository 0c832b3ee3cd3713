// segment_intersection.h --
//
//	The planar primitives every outline builder of the CIF import shares:
//	the unit direction between two points, the truncation rule that
//	decides when two points are the same point, and the one segment
//	intersection test (wire joints, polygon splitting, hole tests).
//
//	Results depend on the order of every product and sum, so the
//	functions compute exactly in the order they are written; the build
//	keeps the compiler from contracting or reordering them.

#ifndef CIFIMPORT_SEGMENT_INTERSECTION_H
#define CIFIMPORT_SEGMENT_INTERSECTION_H

#include <cstdint>

namespace cifimport {

// A point of model or file coordinates.
struct PlanePoint {
    double x;
    double y;
};

// unitDirection --
//   ((x2 - x1)/L, (y2 - y1)/L) with L the distance of the two points. Equal
//   points give 0/0 in both coordinates (NaN); callers that cannot rule
//   them out must avoid the call.
PlanePoint unitDirection(double x1, double y1, double x2, double y2);
PlanePoint unitDirection(PlanePoint from, PlanePoint to);

// truncateCoordinate --
//   The coordinate truncated toward zero to a 32-bit integer; values
//   outside that range, and NaN, give -2147483648.
std::int32_t truncateCoordinate(double v);

// truncateAlike --
//   True when both coordinates of a and b truncate to equal integers: the
//   import's rule for "the same point".
bool truncateAlike(PlanePoint a, PlanePoint b);

// What intersectSegments found. code 0: no meeting point (or only a
// shared end point); 1 to 4: the segments meet at P1, P2, P3 or P4;
// -1: they meet at a point that is no end point. point is meaningful
// only when code is not 0.
struct SegmentMeeting {
    int code;
    PlanePoint point;
};

// intersectSegments --
//   Meets segment A from p1 to p2 with segment B from p3 to p4. Parallel
//   segments are tested through a slope "ratio" whose sentinels differ for
//   points and for B, so collinear horizontal overlaps are never reported,
//   vertical ones are.
SegmentMeeting intersectSegments(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4);

// meetOnlyAtSharedEnd --
//   True when segment A (p1 to p2) and segment B (p3 to p4) share an end
//   point exactly and are not parallel by intersectSegments' own test:
//   then their lines meet only at that shared end. intersectSegments
//   computes that point with rounded products and, at coordinates of some
//   millions, may place it a unit off the end and report a crossing that is
//   not there.
bool meetOnlyAtSharedEnd(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4);

}  // namespace cifimport

#endif
