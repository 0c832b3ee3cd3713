// edge_grid.h --
//
//	The spatial index of polygon splitting: a grid over the polygon's box
//	in which every edge is registered in the cells near its own line, not
//	in every cell of its box, so that a long edge has as many cells as it
//	crosses and edges that only share a box never meet in a cell.
//
//	The index must never leave out a pair that the intersection test
//	reports. The test computes its meeting point with rounded products,
//	so an edge is registered in the cells within a margin of its line
//	that covers the rounding at the polygon's largest coordinate, clipped
//	to its box (the test only reports points in both boxes). The test of
//	parallel edges compares an end point of one edge with the rising
//	diagonal of the other edge's box, which a falling edge does not run
//	along; falling edges are therefore registered along that diagonal
//	too, in lists of their own that are looked at only in the cells of
//	the querying edge's end points.

#ifndef CIFIMPORT_EDGE_GRID_H
#define CIFIMPORT_EDGE_GRID_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "segment_intersection.h"

namespace cifimport {

class EdgeGrid {
public:
    // setUp --
    //   Lays a grid of about edgeCount cells over the points. False,
    //   and no grid, when a coordinate or the box size is not finite.
    bool setUp(const std::vector<PlanePoint> &points, std::size_t edgeCount);

    // insert, seal --
    //   Registers edge number edge, from a to b (within the points' box up
    //   to rounding). The first edges are registered in their order, then
    //   seal() is called, which packs their cells into one array; an edge
    //   that changed after that, or a new one, is registered again. Its old
    //   cells keep it, which only costs a test. Edges are looked up only
    //   after seal().
    void insert(std::size_t edge, PlanePoint a, PlanePoint b);
    void seal();

    // near --
    //   The edges registered in a cell of registered edge number edge, and
    //   the falling edges whose box diagonal passes the cells of its end
    //   points, each once, in no particular order. Every edge that the
    //   intersection test can report against that edge is among them. The
    //   list lives until the next call.
    const std::vector<std::uint32_t> &near(std::size_t edge);

    // nearLater --
    //   The same for edge number edge, one of the first edges, as far as a
    //   pass over the edges in order still needs them once every earlier
    //   edge has had its turn: the later first edges, every edge registered
    //   after seal(), every edge registered in the cells of the two end
    //   points, and the falling edges whose diagonal passes them (the end
    //   points are where the test of parallel edges, the one that is not
    //   symmetric, can report a meeting). Calls must come in the order of
    //   the edges.
    const std::vector<std::uint32_t> &nearLater(std::size_t edge);

    // mayMeet --
    //   False when the intersection test cannot report the registered
    //   edges e1 and e2: their boxes are apart, or apart() holds.
    bool mayMeet(std::size_t e1, std::size_t e2) const
    {
        const EdgeLine &l1 = lines_[e1];
        const EdgeLine &l2 = lines_[e2];
        bool boxesMeet = std::min(l1.a.x, l1.b.x) <= std::max(l2.a.x, l2.b.x)
                         && std::min(l2.a.x, l2.b.x) <= std::max(l1.a.x, l1.b.x)
                         && std::min(l1.a.y, l1.b.y) <= std::max(l2.a.y, l2.b.y)
                         && std::min(l2.a.y, l2.b.y) <= std::max(l1.a.y, l1.b.y);
        return boxesMeet && !apart(e1, e2);
    }

    // apart --
    //   True when the registered edges e1 and e2 are not parallel by the
    //   intersection test's determinant and one lies wholly on one side of
    //   the other's line, farther off than both margins: the test cannot
    //   report them. (Parallel edges are left to the test: it compares
    //   points with the other box's diagonal, not with the line.)
    bool apart(std::size_t e1, std::size_t e2) const
    {
        const EdgeLine &l1 = lines_[e1];
        const EdgeLine &l2 = lines_[e2];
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

private:
    // What the grid keeps of a registered edge.
    struct EdgeLine {
        PlanePoint a, b;
        double normalX, normalY;   // the unit normal to the left of a->b (0, 0 if none)
        double margin;
    };

    // A falling edge along a diagonal, with the two differences of its
    // end points that the test's determinant takes (as at its insert: an
    // edge registered again has entries of its own).
    struct DiagonalEntry {
        std::uint32_t edge;
        double dx;   // a.x - b.x
        double dy;   // b.y - a.y
    };

    // A cell: its first edges are firstEdges_[begin] up to [end], in
    // order, those before laterFrom no longer needed by nearLater; the
    // first falling edges along their diagonals are firstDiagonals_
    // [diagonalBegin] up to [diagonalEnd]. The edges registered after
    // seal(), and their diagonals, are linked lists of lateEdges_ and
    // lateDiagonals_ (kNoEntry ends them).
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    struct CellHead {
        std::size_t begin = 0, end = 0;
        std::size_t laterFrom = 0;
        std::size_t late = kNoEntry;
        std::size_t diagonalBegin = 0, diagonalEnd = 0;
        std::size_t lateDiagonal = kNoEntry;
    };
    template <typename Entry>
    struct Linked {
        Entry entry;
        std::size_t next;
    };

    double margin(double length) const;

    // oneSide --
    //   Both ends of other lie on one side of line's line, farther than
    //   distance from it. The distances are rounded by a few units in the
    //   last place of the coordinates, far less than any margin.
    static bool oneSide(const EdgeLine &line, const EdgeLine &other, double distance)
    {
        double sa = line.normalX * (other.a.x - line.a.x) + line.normalY * (other.a.y - line.a.y);
        double sb = line.normalX * (other.b.x - line.a.x) + line.normalY * (other.b.y - line.a.y);
        return (sa > distance && sb > distance) || (sa < -distance && sb < -distance);
    }
    void gatherCells(PlanePoint a, PlanePoint b, bool risingDiagonal);
    void takeDiagonalsAtEnds(std::size_t edge);
    void takeParallel(const EdgeLine &line, const DiagonalEntry &entry);
    void addBand(PlanePoint a, PlanePoint b, double margin, double xmin, double xmax,
                 double ymin, double ymax);
    void addCell(std::size_t column, std::size_t row);
    void startFinding();
    void take(std::uint32_t edge);
    void takeAll(const std::uint32_t *edges, std::size_t count);
    void takeLate(std::size_t cell);
    std::size_t column(double x) const;
    std::size_t row(double y) const;

    PlanePoint origin_{0, 0};
    double cellWidth_ = 0;
    double cellHeight_ = 0;
    double columnsPerUnit_ = 0;
    double rowsPerUnit_ = 0;
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
    double largest_ = 0;   // the largest coordinate magnitude of the points
    std::vector<CellHead> cells_;
    std::vector<std::uint32_t> firstEdges_;
    std::vector<Linked<std::uint32_t>> lateEdges_;
    std::vector<DiagonalEntry> firstDiagonals_;
    std::vector<Linked<DiagonalEntry>> lateDiagonals_;
    // Before seal(): the first falling edges' diagonal cells, with the
    // edge, in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> diagonalPool_;
    bool sealed_ = false;
    std::vector<std::size_t> gathered_;        // the cells of the last segment
    std::vector<std::uint32_t> edgeStamps_;   // the query that last took an edge
    std::uint32_t edgeStamp_ = 0;
    std::vector<std::uint32_t> found_;
    std::vector<EdgeLine> lines_;
    // Per edge, its cells at its last insert: a run of cellPool_.
    struct CellRun {
        std::size_t begin = 0, end = 0;
    };
    std::vector<CellRun> edgeCells_;
    std::vector<std::uint32_t> cellPool_;
};

}  // namespace cifimport

#endif
