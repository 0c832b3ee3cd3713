// edge_grid.cpp --
//
//	The grid of the edges that change during polygon splitting: cells
//	about square, about one per edge of the polygon; an edge goes into the
//	cells within its margin of its line (and, when it falls, of its box's
//	rising diagonal), clipped to its box.

#include "edge_grid.h"

#include <algorithm>
#include <cmath>

namespace cifimport {

namespace {

std::size_t cellCount(double extent, double cell, double limit)
{
    if (!(extent > 0 && cell > 0)) {
        return 1;
    }
    return static_cast<std::size_t>(std::clamp(std::ceil(extent / cell), 1.0, limit));
}

// cellOf --
//   The cell of a coordinate, clamped into the grid; floor of a rounded
//   product never decreases with the coordinate, so a point within a
//   range of coordinates falls within the range of their cells.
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
    cells_.clear();
    edges_.clear();
    registered_.clear();
    isRegistered_.clear();
    diagonals_.clear();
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

// addBand --
//   The cells within margin of the segment from a to b, clipped to the box
//   [xmin, xmax] x [ymin, ymax]: column by column, the rows of the part of
//   the segment over the column (widened by the margin), widened again.
//   Each cell comes once: the columns differ, and so do a column's rows.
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
            gathered_.push_back(r * columns_ + c);
        }
    }
}

// The cells of the line's segment, or, with risingDiagonal, of the
// rising diagonal of its box; either clipped to the box.
void EdgeGrid::gatherCells(const EdgeLine &line, bool risingDiagonal)
{
    gathered_.clear();
    PlanePoint a = line.a, b = line.b;
    double xmin = std::min(a.x, b.x), xmax = std::max(a.x, b.x);
    double ymin = std::min(a.y, b.y), ymax = std::max(a.y, b.y);
    if (risingDiagonal) {
        addBand(PlanePoint{xmin, ymin}, PlanePoint{xmax, ymax}, line.margin, xmin, xmax, ymin,
                ymax);
    } else {
        addBand(a, b, line.margin, xmin, xmax, ymin, ymax);
    }
}

void EdgeGrid::insert(std::size_t edge, const EdgeLine &line)
{
    if (cells_.empty()) {
        cells_.assign(columns_ * rows_, CellHead{});
    }
    if (edge >= edgeStamps_.size()) {
        edgeStamps_.resize(edge + 1, 0);
        isRegistered_.resize(edge + 1, false);
    }
    if (!isRegistered_[edge]) {
        isRegistered_[edge] = true;
        registered_.push_back(static_cast<std::uint32_t>(edge));
    }
    gatherCells(line, false);
    for (std::size_t cell : gathered_) {
        edges_.push_back({static_cast<std::uint32_t>(edge), cells_[cell].edges});
        cells_[cell].edges = edges_.size() - 1;
        cells_[cell].edgeCount += 1;
    }
    if ((line.b.x - line.a.x) * (line.b.y - line.a.y) < 0) {
        gatherCells(line, true);
        DiagonalEntry entry{static_cast<std::uint32_t>(edge), line.a.x - line.b.x,
                            line.b.y - line.a.y};
        for (std::size_t cell : gathered_) {
            diagonals_.push_back({entry, cells_[cell].diagonals});
            cells_[cell].diagonals = diagonals_.size() - 1;
        }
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

const std::vector<std::uint32_t> &EdgeGrid::near(const EdgeLine &query)
{
    found_.clear();
    if (cells_.empty()) {
        return found_;
    }
    if (++edgeStamp_ == 0) {
        std::fill(edgeStamps_.begin(), edgeStamps_.end(), 0);
        edgeStamp_ = 1;
    }
    gatherCells(query, false);
    // Long edges crowded along each other fill every cell they pass, and
    // a query along them would meet each of them in hundreds of cells:
    // then all registered edges cost less, and hold the ones wanted.
    std::size_t entries = 0;
    for (std::size_t cell : gathered_) {
        entries += cells_[cell].edgeCount;
    }
    if (entries > registered_.size()) {
        for (std::uint32_t edge : registered_) {
            take(edge);
        }
        return found_;
    }
    for (std::size_t cell : gathered_) {
        for (std::size_t i = cells_[cell].edges; i != kNoEntry; i = edges_[i].next) {
            take(edges_[i].entry);
        }
    }
    // Only an edge parallel by the test's own determinant can meet the
    // query through its diagonal; any other is found along its line if at
    // all. The test of parallel edges reports only the query's end points.
    double dyQuery = query.b.y - query.a.y;
    double dxQuery = query.a.x - query.b.x;
    for (PlanePoint end : {query.a, query.b}) {
        const CellHead &head = cells_[row(end.y) * columns_ + column(end.x)];
        for (std::size_t i = head.diagonals; i != kNoEntry; i = diagonals_[i].next) {
            const DiagonalEntry &entry = diagonals_[i].entry;
            if (entry.dx * dyQuery - dxQuery * entry.dy == 0) take(entry.edge);
        }
    }
    return found_;
}

}  // namespace cifimport
