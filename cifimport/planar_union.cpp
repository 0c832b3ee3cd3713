// planar_union.cpp --
//
//	Polygon union through Clipper. Clipper works on 64-bit integers: each
//	model coordinate is multiplied by kUnionScale and rounded. A power of
//	two, so that the way back is exact; rounding moves a point by at most
//	1/2048 of a unit in each coordinate, far below the import's resolution
//	of one unit (and below the quarter unit by which arcs become chords).
//	Scaled coordinates stay within 2^53, where doubles hold integers
//	exactly, which bounds model coordinates at about 8.8e12.

#include "planar_union.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>

namespace cifimport {

namespace {

constexpr double kLargestScaled = 9007199254740992.0;  // 2^53
// Vertices of the union closer than this (scaled: 1/700 of a unit, about
// the grid's own rounding) merge, as do vertices that close to the line
// through their neighbours, so that no loop keeps the slivers of edges
// that rounding leaves where the pieces meet.
constexpr double kMergeDistance = 1.415;

// Clipper's sweep does work for every edge that spans each of its scan
// lines, and for every pair of edges whose boxes overlap; for a wire that
// folds over itself many times both grow as the square of its edges. A
// union whose estimate exceeds these bounds is not attempted, so that no
// input can hold up the import.
constexpr double kMostScanWork = 5e7;
constexpr double kMostPairWork = 1e7;

struct EdgeBox {
    ClipperLib::cInt low[2];    // x, y
    ClipperLib::cInt high[2];
};

// pairWorkWithin --
//   True when a sweep along the axis (0 for x, 1 for y) meets no more than
//   the bound of edge pairs whose extents along it overlap. Sorts edges.
bool pairWorkWithin(std::vector<EdgeBox> &edges, int axis)
{
    std::sort(edges.begin(), edges.end(),
              [axis](const EdgeBox &a, const EdgeBox &b) { return a.low[axis] < b.low[axis]; });
    std::vector<EdgeBox> active;
    double work = 0;
    for (const EdgeBox &e : edges) {
        std::size_t kept = 0;
        for (const EdgeBox &a : active) {
            if (a.high[axis] >= e.low[axis]) {
                active[kept++] = a;
            }
        }
        work += static_cast<double>(active.size());
        if (work > kMostPairWork) {
            return false;
        }
        active.resize(kept);
        active.push_back(e);
    }
    return true;
}

// withinWorkBounds --
//   True when Clipper's sweep over the paths stays within both bounds.
bool withinWorkBounds(const ClipperLib::Paths &paths)
{
    std::vector<EdgeBox> edges;
    std::vector<ClipperLib::cInt> scanLines;
    for (const ClipperLib::Path &path : paths) {
        for (std::size_t i = 0; i < path.size(); ++i) {
            const ClipperLib::IntPoint &a = path[i];
            const ClipperLib::IntPoint &b = path[(i + 1) % path.size()];
            edges.push_back(EdgeBox{{std::min(a.X, b.X), std::min(a.Y, b.Y)},
                                    {std::max(a.X, b.X), std::max(a.Y, b.Y)}});
            scanLines.push_back(a.Y);
        }
    }
    std::sort(scanLines.begin(), scanLines.end());
    scanLines.erase(std::unique(scanLines.begin(), scanLines.end()), scanLines.end());
    double scanWork = 0;
    for (const EdgeBox &e : edges) {
        scanWork += static_cast<double>(std::upper_bound(scanLines.begin(), scanLines.end(), e.high[1]) -
                                        std::lower_bound(scanLines.begin(), scanLines.end(), e.low[1]));
        if (scanWork > kMostScanWork) {
            return false;
        }
    }
    return pairWorkWithin(edges, 0) || pairWorkWithin(edges, 1);
}

// toGrid --
//   The polygon on the integer grid; false when a coordinate does not fit.
bool toGrid(const PlaneLoop &polygon, ClipperLib::Path &path)
{
    path.clear();
    path.reserve(polygon.size());
    for (const PlanePoint &p : polygon) {
        double x = std::round(p.x * kUnionScale);
        double y = std::round(p.y * kUnionScale);
        if (!(std::fabs(x) <= kLargestScaled && std::fabs(y) <= kLargestScaled)) {
            return false;
        }
        path.push_back(ClipperLib::IntPoint(static_cast<ClipperLib::cInt>(x),
                                            static_cast<ClipperLib::cInt>(y)));
    }
    return true;
}

PlaneLoop fromGrid(const ClipperLib::Path &path)
{
    PlaneLoop loop;
    loop.reserve(path.size());
    for (const ClipperLib::IntPoint &p : path) {
        loop.push_back(PlanePoint{static_cast<double>(p.X) / kUnionScale,
                                  static_cast<double>(p.Y) / kUnionScale});
    }
    return loop;
}

// cleanedLoop --
//   The loop without vertices closer than the merge distance; false when
//   fewer than three vertices remain.
bool cleanedLoop(const ClipperLib::Path &path, PlaneLoop &loop)
{
    ClipperLib::Path cleaned;
    ClipperLib::CleanPolygon(path, cleaned, kMergeDistance);
    if (cleaned.size() < 3) {
        return false;
    }
    loop = fromGrid(cleaned);
    return true;
}

}  // namespace

bool unionOfPolygons(const std::vector<PlaneLoop> &polygons, std::vector<UnionArea> &areas)
{
    areas.clear();
    ClipperLib::Paths paths(polygons.size());
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (!toGrid(polygons[i], paths[i])) {
            return false;
        }
    }
    if (!withinWorkBounds(paths)) {
        return false;
    }
    ClipperLib::PolyTree tree;
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, true);
        if (!clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero,
                             ClipperLib::pftNonZero)) {
            return false;
        }
    } catch (const ClipperLib::clipperException &) {
        return false;
    }
    for (ClipperLib::PolyNode *node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
        if (node->IsHole()) {
            continue;
        }
        UnionArea area;
        if (!cleanedLoop(node->Contour, area.outer)) {
            continue;
        }
        for (const ClipperLib::PolyNode *hole : node->Childs) {
            PlaneLoop loop;
            if (cleanedLoop(hole->Contour, loop)) {
                area.holes.push_back(std::move(loop));
            }
        }
        areas.push_back(std::move(area));
    }
    return true;
}

bool coversOnce(const PlaneLoop &polygon)
{
    ClipperLib::Path path;
    if (!toGrid(polygon, path) || !withinWorkBounds(ClipperLib::Paths{path})) {
        return false;
    }
    ClipperLib::Paths pieces;
    try {
        ClipperLib::SimplifyPolygon(path, pieces, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException &) {
        return false;
    }
    if (pieces.size() != 1) {
        return false;
    }
    // A loop that winds once round everything it encloses has the area of
    // the region it covers; any part covered twice, or wound the other way,
    // makes the two differ. The grid's rounding changes neither area when
    // the loop is simple (the union then has no new vertices), so the
    // tolerance only absorbs the doubles' own error.
    double own = std::fabs(ClipperLib::Area(path));
    double covered = std::fabs(ClipperLib::Area(pieces[0]));
    return std::fabs(own - covered) <= own * 1e-9 + 1.0;
}

}  // namespace cifimport
