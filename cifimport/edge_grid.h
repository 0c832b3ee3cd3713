// edge_grid.h --
//
//	The index of polygon splitting for the edges that change while it
//	runs (split edges and the pieces split off): a grid over the polygon's
//	box in which every edge is registered in the cells near its own line,
//	not in every cell of its box, so that a long edge has as many cells as
//	it crosses and edges that only share a box never meet in a cell.
//
//	An edge is registered in the cells within its margin (edge_line.h) of
//	its line, clipped to its box (the test only reports points in both
//	boxes). Falling edges are registered along their box's rising diagonal
//	too, in lists of their own that are looked at only in the cells of the
//	querying edge's end points, where the test of parallel edges looks.

#ifndef CIFIMPORT_EDGE_GRID_H
#define CIFIMPORT_EDGE_GRID_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "edge_line.h"

namespace cifimport {

class EdgeGrid {
public:
    // setUp --
    //   Lays a grid of about edgeCount cells over the points; the cells
    //   themselves are made at the first insert. False, and no grid, when
    //   a coordinate or the box size is not finite, or so large that the
    //   test's products may overflow (its meeting point is then no longer
    //   near the segments).
    bool setUp(const std::vector<PlanePoint> &points, std::size_t edgeCount);

    // largest --
    //   The largest coordinate magnitude of the points given to setUp.
    double largest() const { return largest_; }

    // insert --
    //   Registers edge number edge along line (within the points' box up
    //   to rounding). An edge registered again keeps its old cells too,
    //   which only costs a test.
    void insert(std::size_t edge, const EdgeLine &line);

    // near --
    //   The registered edges in a cell of the query line, and the falling
    //   ones whose box diagonal passes the cells of its end points and that
    //   are parallel to it by the test's determinant, each once, in no
    //   particular order; or every registered edge, where the query's cells
    //   hold more entries than that. Every registered edge that the
    //   intersection test can report against the query is among them. The
    //   list lives until the next call.
    const std::vector<std::uint32_t> &near(const EdgeLine &query);

private:
    // A falling edge along a diagonal, with the two differences of its
    // end points that the test's determinant takes (as at its insert: an
    // edge registered again has entries of its own).
    struct DiagonalEntry {
        std::uint32_t edge;
        double dx;   // a.x - b.x
        double dy;   // b.y - a.y
    };

    // A cell's edges and falling edges along their diagonals: linked
    // lists of edges_ and diagonals_, kNoEntry ends them.
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    struct CellHead {
        std::size_t edges = kNoEntry;
        std::size_t diagonals = kNoEntry;
        std::size_t edgeCount = 0;   // the length of the edges list
    };
    template <typename Entry>
    struct Linked {
        Entry entry;
        std::size_t next;
    };

    void gatherCells(const EdgeLine &line, bool risingDiagonal);
    void addBand(PlanePoint a, PlanePoint b, double margin, double xmin, double xmax,
                 double ymin, double ymax);
    void take(std::uint32_t edge);
    std::size_t column(double x) const;
    std::size_t row(double y) const;

    PlanePoint origin_{0, 0};
    double cellWidth_ = 0;
    double cellHeight_ = 0;
    double columnsPerUnit_ = 0;
    double rowsPerUnit_ = 0;
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
    double largest_ = 0;
    std::vector<CellHead> cells_;   // empty until the first insert
    std::vector<Linked<std::uint32_t>> edges_;
    std::vector<Linked<DiagonalEntry>> diagonals_;
    std::vector<std::size_t> gathered_;        // the cells of the last segment
    std::vector<std::uint32_t> edgeStamps_;   // the query that last took an edge
    std::vector<std::uint32_t> registered_;   // every registered edge, once
    std::vector<bool> isRegistered_;
    std::uint32_t edgeStamp_ = 0;
    std::vector<std::uint32_t> found_;
};

}  // namespace cifimport

#endif
