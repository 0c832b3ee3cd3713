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
constexpr double kMarginFactor = 0x1p-40;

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
    cells_.assign(columns_ * rows_, CellHead{});
    firstEdges_.clear();
    lateEdges_.clear();
    firstDiagonals_.clear();
    lateDiagonals_.clear();
    diagonalPool_.clear();
    sealed_ = false;
    edgeCells_.clear();
    cellPool_.clear();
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
    gathered_.push_back(r * columns_ + c);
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
            addCell(c, r);
        }
    }
}

// How far the intersection test's meeting point may lie off a segment of
// the given length through rounding.
double EdgeGrid::margin(double length) const
{
    return kMarginFactor * largest_ + kMarginFactor * largest_ * (largest_ / length);
}

// The cells of the segment from a to b, or, with risingDiagonal, of the
// rising diagonal of its box; either clipped to the box.
void EdgeGrid::gatherCells(PlanePoint a, PlanePoint b, bool risingDiagonal)
{
    gathered_.clear();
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
    if (edge >= edgeCells_.size()) {
        edgeCells_.resize(edge + 1);
    }
    edgeCells_[edge] = CellRun{cellPool_.size(), cellPool_.size() + gathered_.size()};
    cellPool_.insert(cellPool_.end(), gathered_.begin(), gathered_.end());
    if (sealed_) {
        for (std::size_t cell : gathered_) {
            lateEdges_.push_back({static_cast<std::uint32_t>(edge), cells_[cell].late});
            cells_[cell].late = lateEdges_.size() - 1;
        }
    }
    if (dx * dy < 0) {
        gatherCells(a, b, true);
        DiagonalEntry entry{static_cast<std::uint32_t>(edge), a.x - b.x, b.y - a.y};
        for (std::size_t cell : gathered_) {
            if (sealed_) {
                lateDiagonals_.push_back({entry, cells_[cell].lateDiagonal});
                cells_[cell].lateDiagonal = lateDiagonals_.size() - 1;
            } else {
                diagonalPool_.emplace_back(static_cast<std::uint32_t>(cell), entry.edge);
            }
        }
    }
}

// Counts the first edges and diagonals per cell, then places them; the
// edges in the order of their numbers, which nearLater relies on.
void EdgeGrid::seal()
{
    for (const CellRun &run : edgeCells_) {
        for (std::size_t i = run.begin; i < run.end; ++i) ++cells_[cellPool_[i]].end;
    }
    for (const auto &[cell, edge] : diagonalPool_) ++cells_[cell].diagonalEnd;
    std::size_t edges = 0, diagonals = 0;
    for (CellHead &head : cells_) {
        // The ends advance to their true place as the entries are placed.
        std::size_t count = head.end;
        head.begin = head.laterFrom = head.end = edges;
        edges += count;
        count = head.diagonalEnd;
        head.diagonalBegin = head.diagonalEnd = diagonals;
        diagonals += count;
    }
    firstEdges_.resize(edges);
    for (std::size_t edge = 0; edge < edgeCells_.size(); ++edge) {
        for (std::size_t i = edgeCells_[edge].begin; i < edgeCells_[edge].end; ++i) {
            firstEdges_[cells_[cellPool_[i]].end++] = static_cast<std::uint32_t>(edge);
        }
    }
    firstDiagonals_.resize(diagonals);
    for (const auto &[cell, edge] : diagonalPool_) {
        const EdgeLine &line = lines_[edge];
        firstDiagonals_[cells_[cell].diagonalEnd++] =
            DiagonalEntry{edge, line.a.x - line.b.x, line.b.y - line.a.y};
    }
    diagonalPool_ = {};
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

// Only an edge parallel by the test's own determinant can meet the
// edge through its diagonal; any other is found along its line if at all.
inline void EdgeGrid::takeParallel(const EdgeLine &line, const DiagonalEntry &entry)
{
    if (entry.dx * (line.b.y - line.a.y) - (line.a.x - line.b.x) * entry.dy == 0) take(entry.edge);
}

// take() for a run of edges, without a branch per edge: most edges of a
// long edge's cells were taken in an earlier cell already.
inline void EdgeGrid::takeAll(const std::uint32_t *edges, std::size_t count)
{
    std::size_t size = found_.size();
    found_.resize(size + count);
    std::uint32_t *out = found_.data() + size;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t edge = edges[i];
        *out = edge;
        out += edgeStamps_[edge] != edgeStamp_ ? 1 : 0;
        edgeStamps_[edge] = edgeStamp_;
    }
    found_.resize(static_cast<std::size_t>(out - found_.data()));
}

// The edges registered in the cell after seal().
void EdgeGrid::takeLate(std::size_t cell)
{
    for (std::size_t i = cells_[cell].late; i != kNoEntry; i = lateEdges_[i].next) {
        take(lateEdges_[i].entry);
    }
}

// The falling edges parallel to the edge whose box diagonal passes the
// cells of its end points: only there can the test of parallel edges
// find them.
void EdgeGrid::takeDiagonalsAtEnds(std::size_t edge)
{
    const EdgeLine &line = lines_[edge];
    for (PlanePoint end : {line.a, line.b}) {
        const CellHead &head = cells_[row(end.y) * columns_ + column(end.x)];
        for (std::size_t i = head.diagonalBegin; i < head.diagonalEnd; ++i) {
            takeParallel(line, firstDiagonals_[i]);
        }
        for (std::size_t i = head.lateDiagonal; i != kNoEntry; i = lateDiagonals_[i].next) {
            takeParallel(line, lateDiagonals_[i].entry);
        }
    }
}

const std::vector<std::uint32_t> &EdgeGrid::near(std::size_t edge)
{
    startFinding();
    for (std::size_t i = edgeCells_[edge].begin; i < edgeCells_[edge].end; ++i) {
        std::uint32_t cell = cellPool_[i];
        takeAll(firstEdges_.data() + cells_[cell].begin, cells_[cell].end - cells_[cell].begin);
        takeLate(cell);
    }
    takeDiagonalsAtEnds(edge);
    return found_;
}

const std::vector<std::uint32_t> &EdgeGrid::nearLater(std::size_t edge)
{
    startFinding();
    for (std::size_t i = edgeCells_[edge].begin; i < edgeCells_[edge].end; ++i) {
        std::uint32_t cell = cellPool_[i];
        CellHead &head = cells_[cell];
        while (head.laterFrom < head.end && firstEdges_[head.laterFrom] <= edge) ++head.laterFrom;
        takeAll(firstEdges_.data() + head.laterFrom, head.end - head.laterFrom);
        takeLate(cell);
    }
    // The end points' cells are among the edge's own, whose later and
    // late entries are taken: the earlier entries remain.
    for (PlanePoint end : {lines_[edge].a, lines_[edge].b}) {
        const CellHead &head = cells_[row(end.y) * columns_ + column(end.x)];
        for (std::size_t j = head.begin; j < head.end && firstEdges_[j] <= edge; ++j) {
            take(firstEdges_[j]);
        }
    }
    takeDiagonalsAtEnds(edge);
    return found_;
}

}  // namespace cifimport
