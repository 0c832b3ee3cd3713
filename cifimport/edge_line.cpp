// edge_line.cpp --
//
//	The edges of polygon splitting as its indexes see them: end points,
//	normal and rounding margin.

#include "edge_line.h"

#include <cmath>

namespace cifimport {

namespace {

// The relative size of the margin. The meeting point's rounding is some
// 2^-52 of the largest coordinate, and of its square over the edge's
// length where a line's offset is rounded; this is 2^12 times that.
constexpr double kMarginFactor = 0x1p-40;

}  // namespace

double roundingMargin(double length, double largest)
{
    return kMarginFactor * largest + kMarginFactor * largest * (largest / length);
}

EdgeLine edgeLineOf(PlanePoint a, PlanePoint b, double largest)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::sqrt(dx * dx + dy * dy);
    EdgeLine line{a, b, 0.0, 0.0, roundingMargin(length, largest)};
    if (length > 0 && std::isfinite(length)) {
        line.normalX = -dy / length;
        line.normalY = dx / length;
    } else {
        line.margin = HUGE_VAL;   // never apart
    }
    return line;
}

}  // namespace cifimport
