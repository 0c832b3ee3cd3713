// edge_grid.cpp --
//
//	The grid of polygon splitting: cells about square, about one per
//	edge; an edge goes into the cells within a rounding margin of its line
//	(and, when it falls, of its box's rising diagonal), clipped to its box.

#include "edge_grid.h"

#include <algorithm>
#include <cmath>

namespace cifimport {

namespace {

// The relative size of the margin. The meeting point's rounding is some
// 2^-52 of the largest coordinate, and of its square over the edge's
// length where a line's offset is rounded; this is 2^12 times that.
constexpr double marginFactor = 0x1p-40;

std::size_t cellCount(double extent, double cell, double limit)
{
    if (!(extent > 0 && cell > 0)) {
        return 1;
    }
    return static_cast<std::size_t>(std::clamp(std::ceil(extent / cell), 1.0, limit));
}

// The cell of a coordinate, clamped into the grid; floor of a rounded
// product never decreases with the coordinate, so a point within a
// range of coordinates falls within the range of their cells.
std::size_t cellOf(double v, double origin, double perUnit, std::size_t count)
{
    double c = std::floor((v - origin) * perUnit);
    if (!(c > 0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(c, static_cast<double>(count - 1)));
}

}  // namespace

bool EdgeGrid::setUp(const std::vector<PlanePoint> &points, std::size_t edgeCount)
{
    if (points.empty()) {
        return false;
    }
    double xmin = points[0].x, xmax = points[0].x, ymin = points[0].y, ymax = points[0].y;
    for (PlanePoint p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    double width = xmax - xmin;
    double height = ymax - ymin;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        return false;
    }
    largest_ = std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    // Beyond this the test's products may overflow, and its meeting point
    // is then no longer near the segments: such polygons take the plain
    // pass.
    if (!(largest_ < 1e150)) {
        return false;
    }
    origin_ = PlanePoint{xmin, ymin};
    double target = 1.0 * static_cast<double>(std::max<std::size_t>(edgeCount, 1));
    double cell = width > 0 && height > 0 ? std::sqrt(width * height / target)
                                          : std::max(width, height) / target;
    columns_ = cellCount(width, cell, target);
    rows_ = cellCount(height, cell, target);
    columnsPerUnit_ = width > 0 ? static_cast<double>(columns_) / width : 0.0;
    rowsPerUnit_ = height > 0 ? static_cast<double>(rows_) / height : 0.0;
    cellWidth_ = width / static_cast<double>(columns_);
    cellHeight_ = height / static_cast<double>(rows_);
    cells_.assign(columns_ * rows_, {});
    lateCells_.assign(columns_ * rows_, {});
    diagonalCells_.assign(columns_ * rows_, {});
    laterFrom_.assign(columns_ * rows_, 0);
    sealed_ = false;
    cellStamps_.assign(columns_ * rows_, 0);
    return true;
}

std::size_t EdgeGrid::column(double x) const
{
    return cellOf(x, origin_.x, columnsPerUnit_, columns_);
}

std::size_t EdgeGrid::row(double y) const
{
    return cellOf(y, origin_.y, rowsPerUnit_, rows_);
}

void EdgeGrid::addCell(std::size_t c, std::size_t r)
{
    std::size_t cell = r * columns_ + c;
    if (cellStamps_[cell] != cellStamp_) {
        cellStamps_[cell] = cellStamp_;
        gathered_.push_back(cell);
    }
}

// The cells within margin of the segment from a to b, clipped to the box
// [xmin, xmax] x [ymin, ymax]: column by column, the rows of the part of
// the segment over the column (widened by the margin), widened again.
void EdgeGrid::addBand(PlanePoint a, PlanePoint b, double margin, double xmin, double xmax,
                       double ymin, double ymax)
{
    std::size_t c0 = column(xmin), c1 = column(xmax);
    std::size_t boxRow0 = row(ymin), boxRow1 = row(ymax);
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    bool wholeColumns = !(margin < (xmax - xmin) + (ymax - ymin)) || dx == 0
                        || !std::isfinite(dy / dx);
    double slope = wholeColumns ? 0.0 : dy / dx;
    for (std::size_t c = c0; c <= c1; ++c) {
        std::size_t r0 = boxRow0, r1 = boxRow1;
        if (!wholeColumns) {
            double left = origin_.x + static_cast<double>(c) * cellWidth_ - margin;
            double right = origin_.x + static_cast<double>(c + 1) * cellWidth_ + margin;
            double xa = std::clamp(left, xmin, xmax);
            double xb = std::clamp(right, xmin, xmax);
            double ya = a.y + (xa - a.x) * slope;
            double yb = a.y + (xb - a.x) * slope;
            r0 = row(std::clamp(std::min(ya, yb) - margin, ymin, ymax));
            r1 = row(std::clamp(std::max(ya, yb) + margin, ymin, ymax));
        }
        for (std::size_t r = r0; r <= r1; ++r) {
            addCell(c, r);
        }
    }
}

// How far the intersection test's meeting point may lie off a segment of
// the given length through rounding.
double EdgeGrid::margin(double length) const
{
    return marginFactor * largest_ + marginFactor * largest_ * (largest_ / length);
}

// The cells of the segment from a to b, or, with risingDiagonal, of the
// rising diagonal of its box; either clipped to the box.
void EdgeGrid::gatherCells(PlanePoint a, PlanePoint b, bool risingDiagonal)
{
    gathered_.clear();
    if (++cellStamp_ == 0) {
        std::fill(cellStamps_.begin(), cellStamps_.end(), 0);
        cellStamp_ = 1;
    }
    double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    double m = margin(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
    if (risingDiagonal) {
        addBand(PlanePoint{xmin, ymin}, PlanePoint{xmax, ymax}, m, xmin, xmax, ymin, ymax);
    } else {
        addBand(a, b, m, xmin, xmax, ymin, ymax);
    }
}

void EdgeGrid::insert(std::size_t edge, PlanePoint a, PlanePoint b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::sqrt(dx * dx + dy * dy);
    EdgeLine line{a, b, 0.0, 0.0, margin(length)};
    if (length > 0 && std::isfinite(length)) {
        line.normalX = -dy / length;
        line.normalY = dx / length;
    } else {
        line.margin = HUGE_VAL;   // never apart
    }
    if (edge >= lines_.size()) {
        lines_.resize(edge + 1);
    }
    lines_[edge] = line;
    if (edge >= edgeStamps_.size()) {
        edgeStamps_.resize(edge + 1, 0);
    }
    gatherCells(a, b, false);
    std::vector<std::vector<std::uint32_t>> &cells = sealed_ ? lateCells_ : cells_;
    if (edge >= edgeCells_.size()) {
        edgeCells_.resize(edge + 1);
    }
    edgeCells_[edge] = CellRun{cellPool_.size(), cellPool_.size() + gathered_.size()};
    cellPool_.insert(cellPool_.end(), gathered_.begin(), gathered_.end());
    for (std::size_t cell : gathered_) {
        cells[cell].push_back(static_cast<std::uint32_t>(edge));
    }
    if (dx * dy < 0) {
        gatherCells(a, b, true);
        for (std::size_t cell : gathered_) {
            diagonalCells_[cell].push_back(static_cast<std::uint32_t>(edge));
        }
    }
}

void EdgeGrid::seal()
{
    sealed_ = true;
}

void EdgeGrid::startFinding()
{
    found_.clear();
    if (++edgeStamp_ == 0) {
        std::fill(edgeStamps_.begin(), edgeStamps_.end(), 0);
        edgeStamp_ = 1;
    }
}

// Every registered edge has a stamp (insert makes room for it).
inline void EdgeGrid::take(std::uint32_t edge)
{
    if (edgeStamps_[edge] != edgeStamp_) {
        edgeStamps_[edge] = edgeStamp_;
        found_.push_back(edge);
    }
}

// The falling edges parallel to the edge whose box diagonal passes the
// cells of its end points: only there can the test of parallel edges
// find them.
void EdgeGrid::takeDiagonalsAtEnds(std::size_t edge)
{
    const EdgeLine &l1 = lines_[edge];
    for (PlanePoint end : {l1.a, l1.b}) {
        for (std::uint32_t e : diagonalCells_[row(end.y) * columns_ + column(end.x)]) {
            // Only an edge parallel by the test's own determinant can meet
            // there; any other is found along its line if at all.
            const EdgeLine &l2 = lines_[e];
            if ((l2.a.x - l2.b.x) * (l1.b.y - l1.a.y) - (l1.a.x - l1.b.x) * (l2.b.y - l2.a.y) == 0) take(e);
        }
    }
}

const std::vector<std::uint32_t> &EdgeGrid::near(std::size_t edge)
{
    startFinding();
    for (std::size_t i = edgeCells_[edge].begin; i < edgeCells_[edge].end; ++i) {
        std::uint32_t cell = cellPool_[i];
        for (std::uint32_t e : cells_[cell]) take(e);
        for (std::uint32_t e : lateCells_[cell]) take(e);
    }
    takeDiagonalsAtEnds(edge);
    return found_;
}

const std::vector<std::uint32_t> &EdgeGrid::nearLater(std::size_t edge)
{
    startFinding();
    for (std::size_t i = edgeCells_[edge].begin; i < edgeCells_[edge].end; ++i) {
        std::uint32_t cell = cellPool_[i];
        const std::vector<std::uint32_t> &first = cells_[cell];
        std::size_t &from = laterFrom_[cell];
        while (from < first.size() && first[from] <= edge) ++from;
        for (std::size_t j = from; j < first.size(); ++j) take(first[j]);
        for (std::uint32_t late : lateCells_[cell]) take(late);
    }
    // The end points' cells are among the edge's own, whose later and
    // late entries are taken: the earlier entries remain.
    for (PlanePoint end : {lines_[edge].a, lines_[edge].b}) {
        const std::vector<std::uint32_t> &first = cells_[row(end.y) * columns_ + column(end.x)];
        for (std::size_t i = 0; i < first.size() && first[i] <= edge; ++i) take(first[i]);
    }
    takeDiagonalsAtEnds(edge);
    return found_;
}

}  // namespace cifimport
