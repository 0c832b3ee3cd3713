// swept_disk_reference.h --
//
//	The region a wire covers, worked out independently of the import: a
//	point is covered when it lies within half the width of the path (the
//	union of the disks swept along it). Areas are counted on a fine grid.

#ifndef CIFIMPORT_SWEPT_DISK_REFERENCE_H
#define CIFIMPORT_SWEPT_DISK_REFERENCE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cifimport::test {

struct PathPoint {
    double x;
    double y;
};

// distanceToPath --
//   The distance from (x, y) to the nearest point of the polyline.
inline double distanceToPath(const std::vector<PathPoint> &path, double x, double y)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < path.size(); ++i) {
        PathPoint a = path[i];
        PathPoint b = i + 1 < path.size() ? path[i + 1] : path[i];
        double dx = b.x - a.x, dy = b.y - a.y;
        double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
    }
    return best;
}

// sweptDiskArea --
//   The covered area, counted on a grid of the spacing (cell centres).
inline double sweptDiskArea(const std::vector<PathPoint> &path, double halfWidth, double spacing)
{
    double x0 = path[0].x, x1 = path[0].x, y0 = path[0].y, y1 = path[0].y;
    for (const PathPoint &p : path) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    long long covered = 0;
    for (double y = y0 - halfWidth + spacing / 2; y < y1 + halfWidth; y += spacing) {
        for (double x = x0 - halfWidth + spacing / 2; x < x1 + halfWidth; x += spacing) {
            covered += distanceToPath(path, x, y) <= halfWidth;
        }
    }
    return static_cast<double>(covered) * spacing * spacing;
}

}  // namespace cifimport::test

#endif
