// segment_intersection.cpp --
//
//	Unit directions, the truncation rule and the segment intersection
//	test of the CIF import. The operation order of every formula is part
//	of its result: truncation turns the last bits of a product into a
//	different point, so nothing here is to be simplified.

#include "segment_intersection.h"

#include <algorithm>
#include <cmath>

namespace cifimport {

PlanePoint unitDirection(double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    double length = std::sqrt(dx * dx + dy * dy);
    return PlanePoint{(x2 - x1) / length, (y2 - y1) / length};
}

PlanePoint unitDirection(PlanePoint from, PlanePoint to)
{
    return unitDirection(from.x, from.y, to.x, to.y);
}

std::int32_t truncateCoordinate(double v)
{
    // The comparison is false for NaN, which therefore takes the
    // out-of-range value as well.
    if (v > -2147483649.0 && v < 2147483648.0) {
        return static_cast<std::int32_t>(v);
    }
    return INT32_MIN;
}

bool truncateAlike(PlanePoint a, PlanePoint b)
{
    return truncateCoordinate(a.x) == truncateCoordinate(b.x)
        && truncateCoordinate(a.y) == truncateCoordinate(b.y);
}

namespace {

// The axis-parallel box of one segment.
struct SegmentBox {
    double xmin, xmax, ymin, ymax;
};

SegmentBox boxOf(PlanePoint a, PlanePoint b)
{
    return SegmentBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                      std::max(a.y, b.y)};
}

bool inBox(PlanePoint p, const SegmentBox &box)
{
    return box.xmin <= p.x && p.x <= box.xmax && box.ymin <= p.y && p.y <= box.ymax;
}

// pointRatio --
//   The slope of p seen from B's lower-left box corner; a point level with
//   that corner gets a sentinel that no segment ratio ever equals.
double pointRatio(PlanePoint p, const SegmentBox &box)
{
    if (p.y - box.ymin == 0) {
        return 1e60;
    }
    return (p.x - box.xmin) / (p.y - box.ymin);
}

double segmentRatio(const SegmentBox &box)
{
    if (box.ymax - box.ymin == 0) {
        return 1e20;
    }
    return (box.xmax - box.xmin) / (box.ymax - box.ymin);
}

// parallelCandidate --
//   The candidate meeting point of two parallel segments, or false when
//   they do not share a point worth reporting.
bool parallelCandidate(PlanePoint p1, PlanePoint p2, const SegmentBox &b, PlanePoint *q)
{
    PlanePoint low{b.xmin, b.ymin};
    PlanePoint high{b.xmax, b.ymax};
    double ratioB = segmentRatio(b);
    if (inBox(p1, b) && pointRatio(p1, b) == ratioB && !truncateAlike(p1, low)
        && !truncateAlike(p1, high)) {
        *q = p1;
        return true;
    }
    if (inBox(p2, b) && pointRatio(p2, b) == ratioB) {
        if (truncateAlike(p2, low)) {
            return false;
        }
        if (!truncateAlike(p2, high)) {
            *q = p2;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

bool samePoint(PlanePoint a, PlanePoint b)
{
    return a.x == b.x && a.y == b.y;
}

// determinant --
//   The determinant of intersectSegments, in its order of operations.
double determinant(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    double dyB = p4.y - p3.y;
    double dxB = p3.x - p4.x;
    return dxB * (p2.y - p1.y) - (p1.x - p2.x) * dyB;
}

}  // namespace

bool meetOnlyAtSharedEnd(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    bool shared = samePoint(p1, p3) || samePoint(p1, p4) || samePoint(p2, p3)
                  || samePoint(p2, p4);
    return shared && determinant(p1, p2, p3, p4) != 0;
}

SegmentMeeting intersectSegments(PlanePoint p1, PlanePoint p2, PlanePoint p3, PlanePoint p4)
{
    const SegmentMeeting none{0, PlanePoint{0, 0}};
    SegmentBox boxA = boxOf(p1, p2);
    SegmentBox boxB = boxOf(p3, p4);

    double dyB = p4.y - p3.y;
    double cB = p3.y * p4.x - p4.y * p3.x;
    double dxB = p3.x - p4.x;
    double cA = p1.y * p2.x - p2.y * p1.x;
    double d = determinant(p1, p2, p3, p4);

    PlanePoint q;
    if (d != 0) {
        q.x = ((p1.x - p2.x) * cB - dxB * cA) / d;
        q.y = (dyB * cA - (p2.y - p1.y) * cB) / d;
    } else if (!parallelCandidate(p1, p2, boxB, &q)) {
        return none;
    }

    // A later end point that truncates alike overrides an earlier one;
    // two of them mean the segments only share an end. A NaN candidate
    // (from coordinates beyond the double range) lies in no box.
    int code = -1;
    int matches = 0;
    const PlanePoint ends[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i) {
        if (truncateAlike(q, ends[i])) {
            code = i + 1;
            ++matches;
        }
    }
    if (matches >= 2 || !inBox(q, boxA) || !inBox(q, boxB)) {
        return none;
    }
    return SegmentMeeting{code, q};
}

}  // namespace cifimport
