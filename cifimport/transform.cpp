// transform.cpp --
//
//	The operations of a call command on its transform. Each one is applied
//	after what the transform already does, in the arithmetic order the
//	layout tools rely on; no product or sum may be regrouped.

#include <cmath>

#include "cif_records.h"

namespace cifimport {

void translate(Transform &t, double x, double y)
{
    auto &m = t.m;
    m[0] += x * m[2];
    m[3] += x * m[5];
    m[6] += x * m[8];
    m[1] += y * m[2];
    m[4] += y * m[5];
    m[7] += y * m[8];
}

void mirrorX(Transform &t)
{
    t.m[0] = -t.m[0];
    t.m[3] = -t.m[3];
    t.m[6] = -t.m[6];
}

void mirrorY(Transform &t)
{
    t.m[1] = -t.m[1];
    t.m[4] = -t.m[4];
    t.m[7] = -t.m[7];
}

// A zero direction leaves the transform as it is.
void rotate(Transform &t, double a, double b)
{
    double length = std::sqrt(a * a + b * b);
    if (length == 0.0) {
        return;
    }
    double c = a / length;
    double s = b / length;
    for (int row = 0; row < 3; row++) {
        double r0 = t.m[3 * row];
        double r1 = t.m[3 * row + 1];
        t.m[3 * row] = r0 * c - r1 * s;
        t.m[3 * row + 1] = r0 * s + r1 * c;
    }
}

} // namespace cifimport
