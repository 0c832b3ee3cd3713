// edge_tree.h --
//
//	The index of polygon splitting for the polygon's own edges: a tree of
//	runs of consecutive edges, each run bounded by its box and by a
//	rectangle along the run's main direction. Consecutive edges of a drawn
//	outline lie close together, so a run is narrow even where its edges
//	are long (a spike, a comb's tooth), and an edge meets the rectangles
//	of only a few runs at each level: a query takes some logarithm of the
//	edge count in steps, whatever the edges' length.
//
//	A run is left out only where the intersection test cannot report any
//	of its edges against the query: the boxes are apart, or the query
//	edge and the rectangle are farther apart than both margins
//	(edge_line.h) and the rounding of the rectangle itself. That leaves
//	out one kind of meeting: an end point of the query on the rising
//	diagonal of a falling edge's box, which the test of parallel edges
//	reports for edges parallel by its determinant. Those edges have the
//	query's slope to a few units in the last place, and are looked up
//	among the falling edges sorted by slope.

#ifndef CIFIMPORT_EDGE_TREE_H
#define CIFIMPORT_EDGE_TREE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "edge_line.h"

namespace cifimport {

class EdgeTree {
public:
    // build --
    //   Bounds the edges numbered 0 to lines.size() - 1 as they are now;
    //   largest is the largest coordinate magnitude of their points.
    //   Replaces what the tree held before.
    void build(const std::vector<EdgeLine> &lines, double largest);

    // gather --
    //   Appends to found the number of every edge of the tree from edge
    //   number from on that the intersection test may report against the
    //   query (and some that it cannot; a few twice), judged by the edges
    //   as they were at build. Changes nothing else.
    void gather(const EdgeLine &query, std::size_t from, std::vector<std::uint32_t> &found);

private:
    // A rectangle along the unit axis (ux, uy): the extents of points
    // along it and across it, (-uy, ux).
    struct Rectangle {
        double ux, uy;
        double umin = HUGE_VAL, umax = -HUGE_VAL, vmin = HUGE_VAL, vmax = -HUGE_VAL;

        void add(double x, double y)
        {
            double u = ux * x + uy * y;
            double v = -uy * x + ux * y;
            umin = std::min(umin, u);
            umax = std::max(umax, u);
            vmin = std::min(vmin, v);
            vmax = std::max(vmax, v);
        }
    };

    // A run of edges [begin, end): a leaf, or the two halves' runs.
    struct Run {
        std::uint32_t begin, end;
        std::uint32_t first, second;   // the halves' runs; kLeaf in a leaf
        double xmin, xmax, ymin, ymax;
        Rectangle rectangle;           // along the run's mean direction
        double margin;                 // the largest margin of its edges
        double turnX, turnY;           // the summed edge directions, angles doubled
    };
    static constexpr std::uint32_t kLeaf = static_cast<std::uint32_t>(-1);

    std::uint32_t buildRun(const std::vector<EdgeLine> &lines, std::uint32_t begin,
                           std::uint32_t end);
    bool apart(const Run &run, const EdgeLine &query, bool boxesOnly) const;
    void gatherParallel(const EdgeLine &query, std::size_t from,
                        std::vector<std::uint32_t> &found) const;

    std::vector<Run> runs_;
    // The falling edges by slope, unless boxesOnly_: then some edge's
    // differences are so small that the test's products may vanish and
    // call edges of any slope parallel, and only boxes rule runs out.
    std::vector<std::pair<double, std::uint32_t>> fallingSlopes_;
    bool boxesOnly_ = false;
    double slack_ = 0;
    std::vector<std::uint32_t> stack_;   // the runs gather has still to look at
};

}  // namespace cifimport

#endif
