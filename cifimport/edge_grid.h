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
//	parallel edges compares a point with the rising diagonal of the other
//	edge's box, which a falling edge does not run along; falling edges
//	are therefore registered along that diagonal too.

#ifndef CIFIMPORT_EDGE_GRID_H
#define CIFIMPORT_EDGE_GRID_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "segment_intersection.h"

namespace cifimport {

class EdgeGrid {
public:
    // Lays a grid of about edgeCount cells over the points. False,
    // and no grid, when a coordinate or the box size is not finite.
    bool setUp(const std::vector<PlanePoint> &points, std::size_t edgeCount);

    // Registers edge number edge, from a to b (within the points' box up
    // to rounding). An edge that changed is registered again; its old
    // cells keep it, which only costs a test.
    void insert(std::size_t edge, PlanePoint a, PlanePoint b);

    // The edges registered in a cell of the segment from a to b, each
    // once, in no particular order. Every edge that the intersection test
    // can report against that segment is among them. The list lives until
    // the next call.
    const std::vector<std::uint32_t> &near(PlanePoint a, PlanePoint b);

    // True when the registered edges e1 and e2 are not parallel by the
    // intersection test's determinant and one lies wholly on one side of
    // the other's line, farther off than both margins: the test cannot
    // report them. (Parallel edges are left to the test: it compares
    // points with the other box's diagonal, not with the line.)
    bool apart(std::size_t e1, std::size_t e2) const;

private:
    // What the grid keeps of a registered edge.
    struct EdgeLine {
        PlanePoint a, b;
        double normalX, normalY;   // the unit normal to the left of a->b (0, 0 if none)
        double margin;
    };

    double margin(double length) const;
    bool oneSide(const EdgeLine &line, const EdgeLine &other, double distance) const;
    void gatherCells(PlanePoint a, PlanePoint b);
    void addBand(PlanePoint a, PlanePoint b, double margin, double xmin, double xmax,
                 double ymin, double ymax);
    void addCell(std::size_t column, std::size_t row);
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
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::size_t> gathered_;        // the cells of the last segment
    std::vector<std::uint32_t> cellStamps_;   // the gathering that last took a cell
    std::uint32_t cellStamp_ = 0;
    std::vector<std::uint32_t> edgeStamps_;   // the query that last took an edge
    std::uint32_t edgeStamp_ = 0;
    std::vector<std::uint32_t> found_;
    std::vector<EdgeLine> lines_;
};

}  // namespace cifimport

#endif
