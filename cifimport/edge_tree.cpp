// edge_tree.cpp --
//
//	The tree of runs of consecutive edges of polygon splitting: halves
//	down to leaves of a few edges; a run's rectangle lies along the mean
//	direction of its edges (the sum of their directions with the angles
//	doubled, so that an edge and its reverse agree), and holds its halves'
//	rectangles.

#include "edge_tree.h"

#include <algorithm>
#include <cmath>

namespace cifimport {

namespace {

constexpr std::uint32_t kLeafEdges = 4;

// Differences of end points from this size on keep the test's products of
// two of them (up to the square of twice 1e150) normal numbers.
constexpr double kSmallestDifference = 1e-140;

// How close two slopes of parallel edges are, in parts of either: the
// test calls edges parallel when two rounded products agree, so their
// slopes differ by a few units in the last place.
constexpr double kSlopeTolerance = 0x1p-40;

// How far the tree's own arithmetic may put a point off its rectangle, in
// parts of the largest coordinate: a few units in the last place per
// level, and far below this.
constexpr double kSlackFactor = 0x1p-36;

bool regularDifference(double d)
{
    return d == 0 || std::fabs(d) >= kSmallestDifference;
}

bool regular(const EdgeLine &line)
{
    return regularDifference(line.b.x - line.a.x) && regularDifference(line.b.y - line.a.y);
}

bool falling(const EdgeLine &line)
{
    return (line.b.x - line.a.x) * (line.b.y - line.a.y) < 0;
}

double slopeOf(const EdgeLine &line)
{
    return (line.b.y - line.a.y) / (line.b.x - line.a.x);
}

}  // namespace

std::uint32_t EdgeTree::buildRun(const std::vector<EdgeLine> &lines, std::uint32_t begin,
                                 std::uint32_t end)
{
    std::uint32_t index = static_cast<std::uint32_t>(runs_.size());
    runs_.emplace_back();
    Run run{};
    run.begin = begin;
    run.end = end;
    run.first = run.second = kLeaf;
    if (end - begin > kLeafEdges) {
        std::uint32_t middle = begin + (end - begin) / 2;
        run.first = buildRun(lines, begin, middle);
        run.second = buildRun(lines, middle, end);
    }
    // The box, the margin and the direction.
    run.xmin = run.ymin = HUGE_VAL;
    run.xmax = run.ymax = -HUGE_VAL;
    if (run.first == kLeaf) {
        for (std::uint32_t e = begin; e < end; ++e) {
            const EdgeLine &line = lines[e];
            run.xmin = std::min({run.xmin, line.a.x, line.b.x});
            run.xmax = std::max({run.xmax, line.a.x, line.b.x});
            run.ymin = std::min({run.ymin, line.a.y, line.b.y});
            run.ymax = std::max({run.ymax, line.a.y, line.b.y});
            // The test never reports an edge of no length against another:
            // it would have to hold the other's end point level with its
            // box's corner and yet on its diagonal.
            double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
            double length = std::sqrt(dx * dx + dy * dy);
            if (length > 0) {
                run.margin = std::max(run.margin, line.margin);
                run.turnX += (dx * dx - dy * dy) / length;
                run.turnY += 2 * dx * dy / length;
            }
        }
    } else {
        for (std::uint32_t half : {run.first, run.second}) {
            const Run &h = runs_[half];
            run.xmin = std::min(run.xmin, h.xmin);
            run.xmax = std::max(run.xmax, h.xmax);
            run.ymin = std::min(run.ymin, h.ymin);
            run.ymax = std::max(run.ymax, h.ymax);
            run.margin = std::max(run.margin, h.margin);
            run.turnX += h.turnX;
            run.turnY += h.turnY;
        }
    }
    double angle = run.turnX == 0 && run.turnY == 0 ? 0.0 : std::atan2(run.turnY, run.turnX) / 2;
    Rectangle rectangle{std::cos(angle), std::sin(angle)};
    // The rectangle: of the edges' end points in a leaf, of the halves'
    // rectangles' corners otherwise.
    if (run.first == kLeaf) {
        for (std::uint32_t e = begin; e < end; ++e) {
            rectangle.add(lines[e].a.x, lines[e].a.y);
            rectangle.add(lines[e].b.x, lines[e].b.y);
        }
    } else {
        for (std::uint32_t half : {run.first, run.second}) {
            const Rectangle &h = runs_[half].rectangle;
            for (double u : {h.umin, h.umax}) {
                for (double v : {h.vmin, h.vmax}) {
                    rectangle.add(h.ux * u - h.uy * v, h.uy * u + h.ux * v);
                }
            }
        }
    }
    run.rectangle = rectangle;
    runs_[index] = run;
    return index;
}

void EdgeTree::build(const std::vector<EdgeLine> &lines, double largest)
{
    runs_.clear();
    fallingSlopes_.clear();
    boxesOnly_ = false;
    slack_ = kSlackFactor * largest;
    if (lines.empty()) {
        return;
    }
    runs_.reserve(2 * (lines.size() / kLeafEdges + 1));
    buildRun(lines, 0, static_cast<std::uint32_t>(lines.size()));
    for (std::size_t e = 0; e < lines.size(); ++e) {
        boxesOnly_ = boxesOnly_ || !regular(lines[e]);
        if (falling(lines[e])) {
            fallingSlopes_.emplace_back(slopeOf(lines[e]), static_cast<std::uint32_t>(e));
        }
    }
    std::sort(fallingSlopes_.begin(), fallingSlopes_.end());
}

// apart --
//   The test cannot report any edge of the run against the query: the
//   boxes are apart, or (unless boxesOnly) the query edge lies beyond the
//   rectangle along its axis or across it, or the rectangle lies on one
//   side of the query's line, each by more than the margins and the slack;
//   leaving aside the falling edges parallel to the query.
bool EdgeTree::apart(const Run &run, const EdgeLine &query, bool boxesOnly) const
{
    PlanePoint a = query.a, b = query.b;
    if (std::max(a.x, b.x) < run.xmin || std::min(a.x, b.x) > run.xmax
        || std::max(a.y, b.y) < run.ymin || std::min(a.y, b.y) > run.ymax) {
        return true;
    }
    double distance = query.margin + run.margin + slack_;
    if (boxesOnly || !(distance < 1e300)) {
        return false;
    }
    const Rectangle &r = run.rectangle;
    double ua = r.ux * a.x + r.uy * a.y, ub = r.ux * b.x + r.uy * b.y;
    if (std::max(ua, ub) < r.umin - distance || std::min(ua, ub) > r.umax + distance) {
        return true;
    }
    double va = -r.uy * a.x + r.ux * a.y, vb = -r.uy * b.x + r.ux * b.y;
    if (std::max(va, vb) < r.vmin - distance || std::min(va, vb) > r.vmax + distance) {
        return true;
    }
    double offset = query.normalX * a.x + query.normalY * a.y;
    double alongU = query.normalX * r.ux + query.normalY * r.uy;
    double alongV = -query.normalX * r.uy + query.normalY * r.ux;
    double low = std::min(alongU * r.umin, alongU * r.umax)
                 + std::min(alongV * r.vmin, alongV * r.vmax);
    double high = std::max(alongU * r.umin, alongU * r.umax)
                  + std::max(alongV * r.vmin, alongV * r.vmax);
    return low > offset + distance || high < offset - distance;
}

void EdgeTree::gather(const EdgeLine &query, std::size_t from,
                      std::vector<std::uint32_t> &found)
{
    if (runs_.empty()) {
        return;
    }
    // A query with tiny differences may be parallel to any edge by the
    // products vanishing: boxes alone rule runs out. (One of no length is
    // parallel to every edge; its infinite margin does the same.)
    bool boxesOnly = boxesOnly_ || !regular(query);
    stack_.assign(1, 0);
    while (!stack_.empty()) {
        const Run &run = runs_[stack_.back()];
        stack_.pop_back();
        if (run.end <= from || apart(run, query, boxesOnly)) {
            continue;
        }
        if (run.first == kLeaf) {
            for (std::size_t e = std::max<std::size_t>(run.begin, from); e < run.end; ++e) {
                found.push_back(static_cast<std::uint32_t>(e));
            }
        } else {
            stack_.push_back(run.second);
            stack_.push_back(run.first);
        }
    }
    if (!boxesOnly && falling(query)) {
        gatherParallel(query, from, found);
    }
}

// gatherParallel --
//   Appends the falling edges from number from on whose slope is the
//   query's to the tolerance; the query falls and its differences are
//   regular. Some of them the run search may have appended already.
void EdgeTree::gatherParallel(const EdgeLine &query, std::size_t from,
                              std::vector<std::uint32_t> &found) const
{
    double slope = slopeOf(query);
    double tolerance = -slope * kSlopeTolerance;
    auto it = std::lower_bound(fallingSlopes_.begin(), fallingSlopes_.end(),
                               std::make_pair(slope - tolerance, std::uint32_t{0}));
    for (; it != fallingSlopes_.end() && it->first <= slope + tolerance; ++it) {
        if (it->second >= from) {
            found.push_back(it->second);
        }
    }
}

}  // namespace cifimport
