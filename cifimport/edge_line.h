// edge_line.h --
//
//	What the spatial indexes of polygon splitting keep of an edge, and the
//	cheap test that rules a pair of edges out before the intersection test.
//
//	The indexes must never leave out a pair that the intersection test
//	reports. Its meeting point of edges that are not parallel is computed
//	with rounded products, so it lies within a margin of each edge's line
//	that covers the rounding at the polygon's largest coordinate; within
//	an edge's box a point that near its line is that near the edge itself
//	(its foot on the line lies on the edge). Parallel edges are tested by
//	comparing an end point of one with the rising diagonal of the other's
//	box: for a rising, level or upright edge that is the edge itself, for
//	a falling one it is not.

#ifndef CIFIMPORT_EDGE_LINE_H
#define CIFIMPORT_EDGE_LINE_H

#include <algorithm>

#include "segment_intersection.h"

namespace cifimport {

// An edge from a to b as the indexes see it.
struct EdgeLine {
    PlanePoint a, b;
    double normalX, normalY;   // the unit normal to the left of a->b (0, 0 if none)
    double margin;             // how far the test's meeting point may lie off the line;
                               // infinite for an edge of no length
};

// edgeLineOf --
//   The edge from a to b, its margin taken for a polygon whose largest
//   coordinate magnitude is largest.
EdgeLine edgeLineOf(PlanePoint a, PlanePoint b, double largest);

// roundingMargin --
//   How far the intersection test's meeting point may lie off a segment of
//   the given length through rounding, at coordinates up to largest.
double roundingMargin(double length, double largest);

// oneSide --
//   Both ends of other lie on one side of line's line, farther than
//   distance from it. The distances are rounded by a few units in the last
//   place of the coordinates, far less than any margin.
inline bool oneSide(const EdgeLine &line, const EdgeLine &other, double distance)
{
    double sa = line.normalX * (other.a.x - line.a.x) + line.normalY * (other.a.y - line.a.y);
    double sb = line.normalX * (other.b.x - line.a.x) + line.normalY * (other.b.y - line.a.y);
    return (sa > distance && sb > distance) || (sa < -distance && sb < -distance);
}

// linesApart --
//   True when the edges are not parallel by the intersection test's
//   determinant and one lies wholly on one side of the other's line,
//   farther off than both margins: the test cannot report them. (Parallel
//   edges are left to the test: it compares points with the other box's
//   diagonal, not with the line.)
inline bool linesApart(const EdgeLine &l1, const EdgeLine &l2)
{
    double determinant =
        (l2.a.x - l2.b.x) * (l1.b.y - l1.a.y) - (l1.a.x - l1.b.x) * (l2.b.y - l2.a.y);
    if (determinant == 0 || !(determinant - determinant == 0)) {   // parallel, or not finite
        return false;
    }
    double distance = l1.margin + l2.margin;
    if (!(distance < 1e300)) {
        return false;
    }
    return oneSide(l1, l2, distance) || oneSide(l2, l1, distance);
}

// mayMeet --
//   False when the intersection test cannot report the two edges: their
//   boxes are apart, or linesApart holds.
inline bool mayMeet(const EdgeLine &l1, const EdgeLine &l2)
{
    bool boxesMeet = std::min(l1.a.x, l1.b.x) <= std::max(l2.a.x, l2.b.x)
                     && std::min(l2.a.x, l2.b.x) <= std::max(l1.a.x, l1.b.x)
                     && std::min(l1.a.y, l1.b.y) <= std::max(l2.a.y, l2.b.y)
                     && std::min(l2.a.y, l2.b.y) <= std::max(l1.a.y, l1.b.y);
    return boxesMeet && !linesApart(l1, l2);
}

}  // namespace cifimport

#endif
