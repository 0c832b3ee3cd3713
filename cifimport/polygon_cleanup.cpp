// polygon_cleanup.cpp --
//
//	Polygon clean-up: graph, splitting, merging, loop tracing and hole
//	classification. The graph lives for one cleanPolygon call. Nodes and
//	edges are kept in insertion order and referred to by index; splitting
//	appends to both lists while it runs over them, so the order of the
//	tests decides the graph and must not change.
//
//	Splitting compares every pair of edges. The box index only leaves out
//	pairs whose boxes are apart, for which the intersection test cannot
//	report anything, so both searches make the same splits in the same
//	order.

#include "polygon_cleanup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "segment_intersection.h"
#include "velkor_api.h"

namespace cifimport {

namespace {

struct GraphNode {
    PlanePoint point;
    bool used = false;
    std::vector<std::size_t> outgoing;   // edges, in the order they were added
    bool inTrace = false;                // a vertex of the running trace stands for it
};

struct GraphEdge {
    std::size_t from;
    std::size_t to;
};

struct PolygonGraph {
    std::vector<GraphNode> nodes;
    std::vector<GraphEdge> edges;
    std::vector<std::size_t> nodeList;   // the nodes left after merging, in order
};

// One node per vertex, edges from each to the next and back to the first.
PolygonGraph graphOf(const Outline &outline)
{
    PolygonGraph graph;
    std::size_t n = outline.vertices.size();
    graph.nodes.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        graph.nodes[i].point = PlanePoint{outline.vertices[i].x, outline.vertices[i].y};
        graph.edges.push_back(GraphEdge{i, (i + 1) % n});
        graph.nodes[i].outgoing.push_back(i);
    }
    return graph;
}

struct EdgeBox {
    double xmin, xmax, ymin, ymax;
};

EdgeBox boxOf(const PolygonGraph &graph, std::size_t edge)
{
    PlanePoint a = graph.nodes[graph.edges[edge].from].point;
    PlanePoint b = graph.nodes[graph.edges[edge].to].point;
    return EdgeBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                   std::max(a.y, b.y)};
}

bool boxesMeet(const EdgeBox &a, const EdgeBox &b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Finds, for one edge e1, the edges e2 in list order that splitting must
// test against it. Without the index that is every edge. With it, edges
// sit in the cells of a grid over the polygon's box that their boxes
// cover (edges covering many cells in one list of their own), and only
// edges sharing a cell with e1 whose boxes meet e1's are returned. Every
// change of an edge (split or new) must be reported, and drops the
// candidates gathered so far.
class PartnerSearch {
public:
    PartnerSearch(const PolygonGraph &graph, SplitSearch search) : graph_(graph)
    {
        if (search == SplitSearch::boxIndex) {
            setUpGrid();
        }
    }

    // The first edge at or after from to test against e1, or the edge
    // count when there is none.
    std::size_t next(std::size_t e1, std::size_t from)
    {
        if (!indexed_) {
            return from;
        }
        if (candidatesFor_ != e1) {
            gatherCandidates(e1, from);
        }
        EdgeBox box = boxOf(graph_, e1);
        while (position_ < candidates_.size()
               && (candidates_[position_] < from
                   || !boxesMeet(box, boxOf(graph_, candidates_[position_])))) {
            ++position_;
        }
        return position_ < candidates_.size() ? candidates_[position_] : graph_.edges.size();
    }

    void edgeChanged(std::size_t edge)
    {
        if (!indexed_) {
            return;
        }
        insert(edge);
        candidatesFor_ = noEdge;
    }

private:
    static constexpr std::size_t noEdge = static_cast<std::size_t>(-1);
    static constexpr std::size_t wideEdgeCells = 64;

    struct CellRange {
        std::size_t x0, x1, y0, y1;
        std::size_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };

    void setUpGrid()
    {
        if (graph_.nodes.empty()) {
            return;
        }
        // A coordinate beyond the double range has no cell; such polygons
        // take the plain search.
        EdgeBox all{graph_.nodes[0].point.x, graph_.nodes[0].point.x, graph_.nodes[0].point.y,
                    graph_.nodes[0].point.y};
        for (const GraphNode &node : graph_.nodes) {
            if (!std::isfinite(node.point.x) || !std::isfinite(node.point.y)) {
                return;
            }
            all.xmin = std::min(all.xmin, node.point.x);
            all.xmax = std::max(all.xmax, node.point.x);
            all.ymin = std::min(all.ymin, node.point.y);
            all.ymax = std::max(all.ymax, node.point.y);
        }
        indexed_ = true;
        origin_ = PlanePoint{all.xmin, all.ymin};
        // Cells about square, about as many as there are edges.
        double edges = static_cast<double>(graph_.edges.size());
        double width = all.xmax - all.xmin;
        double height = all.ymax - all.ymin;
        double cell = width > 0 && height > 0 ? std::sqrt(width * height / edges)
                                              : std::max(width, height) / edges;
        columns_ = cellCount(width, cell, edges);
        rows_ = cellCount(height, cell, edges);
        cellsPerX_ = width > 0 ? static_cast<double>(columns_) / width : 0.0;
        cellsPerY_ = height > 0 ? static_cast<double>(rows_) / height : 0.0;
        cells_.resize(columns_ * rows_);
        for (std::size_t e = 0; e < graph_.edges.size(); ++e) {
            insert(e);
        }
    }

    static std::size_t cellCount(double extent, double cell, double edges)
    {
        if (!(extent > 0 && cell > 0)) {
            return 1;
        }
        return static_cast<std::size_t>(std::clamp(std::ceil(extent / cell), 1.0, edges));
    }

    // The cell column (or row) of a coordinate, clamped into the grid: new
    // nodes lie within the polygon's box, but only up to rounding.
    static std::size_t cellOf(double v, double origin, double scale, std::size_t count)
    {
        double c = std::floor((v - origin) * scale);
        if (!(c > 0)) {
            return 0;
        }
        return static_cast<std::size_t>(std::min(c, static_cast<double>(count - 1)));
    }

    CellRange cellsOf(const EdgeBox &box) const
    {
        return CellRange{cellOf(box.xmin, origin_.x, cellsPerX_, columns_),
                         cellOf(box.xmax, origin_.x, cellsPerX_, columns_),
                         cellOf(box.ymin, origin_.y, cellsPerY_, rows_),
                         cellOf(box.ymax, origin_.y, cellsPerY_, rows_)};
    }

    // An edge whose box changed stays in its old cells too; stale entries
    // only cost a box test.
    void insert(std::size_t edge)
    {
        CellRange range = cellsOf(boxOf(graph_, edge));
        if (range.count() > wideEdgeCells) {
            wide_.push_back(edge);
            return;
        }
        for (std::size_t y = range.y0; y <= range.y1; ++y) {
            for (std::size_t x = range.x0; x <= range.x1; ++x) {
                cells_[y * columns_ + x].push_back(edge);
            }
        }
    }

    void gatherCandidates(std::size_t e1, std::size_t from)
    {
        candidatesFor_ = e1;
        position_ = 0;
        candidates_.clear();
        CellRange range = cellsOf(boxOf(graph_, e1));
        if (range.count() > wideEdgeCells) {
            // A wide edge meets too many cells to gather; test it against all.
            for (std::size_t e = from; e < graph_.edges.size(); ++e) {
                candidates_.push_back(e);
            }
            return;
        }
        auto take = [&](const std::vector<std::size_t> &edges) {
            for (std::size_t e : edges) {
                if (e >= from) {
                    candidates_.push_back(e);
                }
            }
        };
        take(wide_);
        for (std::size_t y = range.y0; y <= range.y1; ++y) {
            for (std::size_t x = range.x0; x <= range.x1; ++x) {
                take(cells_[y * columns_ + x]);
            }
        }
        std::sort(candidates_.begin(), candidates_.end());
        candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    }

    const PolygonGraph &graph_;
    bool indexed_ = false;
    PlanePoint origin_{0, 0};
    std::size_t columns_ = 1;
    std::size_t rows_ = 1;
    double cellsPerX_ = 0;
    double cellsPerY_ = 0;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::size_t> wide_;
    std::vector<std::size_t> candidates_;
    std::size_t candidatesFor_ = noEdge;
    std::size_t position_ = 0;
};

// Splits edge e at node s: a new edge from s to e's end goes to the tail
// of the edge list and of s's outgoing edges, and e now ends at s.
void splitEdge(PolygonGraph &graph, PartnerSearch &search, std::size_t e, std::size_t s)
{
    std::size_t added = graph.edges.size();
    graph.edges.push_back(GraphEdge{s, graph.edges[e].to});
    graph.nodes[s].outgoing.push_back(added);
    graph.edges[e].to = s;
    search.edgeChanged(e);
    search.edgeChanged(added);
}

// Every split adds edges that the pass tests again, so a polygon that
// crosses itself everywhere (a few hundred random corners) would take
// minutes to hours; a drawn polygon crosses or touches itself a few times.
constexpr std::size_t splitLimit = 1000;

// Splits every edge where another edge crosses it or touches it with an
// end point. Edges appended here are tested as well; after a split of e1
// the pass goes on with the shortened e1. False, with the graph half
// split, when the polygon needs more than splitLimit splits.
bool splitEdges(PolygonGraph &graph, SplitSearch mode)
{
    PartnerSearch search(graph, mode);
    const std::size_t edgeLimit = graph.edges.size() + 2 * splitLimit;
    for (std::size_t e1 = 0; e1 < graph.edges.size(); ++e1) {
        if (graph.edges.size() > edgeLimit) return false;
        for (std::size_t e2 = search.next(e1, 0); e2 < graph.edges.size();
             e2 = search.next(e1, e2 + 1)) {
            const GraphEdge a = graph.edges[e1];
            const GraphEdge b = graph.edges[e2];
            SegmentMeeting m = intersectSegments(graph.nodes[a.from].point, graph.nodes[a.to].point,
                                                 graph.nodes[b.from].point, graph.nodes[b.to].point);
            switch (m.code) {
            case 1:
                splitEdge(graph, search, e2, a.from);
                break;
            case 2:
                splitEdge(graph, search, e2, a.to);
                break;
            case 3:
                splitEdge(graph, search, e1, b.from);
                break;
            case 4:
                splitEdge(graph, search, e1, b.to);
                break;
            case -1: {
                std::size_t crossing = graph.nodes.size();
                graph.nodes.push_back(GraphNode{m.point, false, {}, false});
                splitEdge(graph, search, e1, crossing);
                splitEdge(graph, search, e2, crossing);
                break;
            }
            default:
                break;
            }
        }
    }
    return true;
}

// Exact coordinates as a hash key; -0 and +0 are the same coordinate.
struct ExactPoint {
    double x, y;
    bool operator==(const ExactPoint &other) const { return x == other.x && y == other.y; }
};

struct ExactPointHash {
    std::size_t operator()(const ExactPoint &p) const
    {
        std::hash<double> h;
        return h(p.x + 0.0) * 31 + h(p.y + 0.0);
    }
};

// Merges nodes of exactly equal coordinates into the first of them: the
// edges of a later node are moved to the end of the first node's list in
// node order, edge ends are redirected, and the later node leaves the
// node list. A NaN coordinate equals nothing.
void mergeNodes(PolygonGraph &graph)
{
    std::size_t n = graph.nodes.size();
    std::vector<std::size_t> survivor(n);
    std::unordered_map<ExactPoint, std::size_t, ExactPointHash> first;
    first.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        PlanePoint p = graph.nodes[i].point;
        survivor[i] = i;
        if (std::isnan(p.x) || std::isnan(p.y)) {
            graph.nodeList.push_back(i);
            continue;
        }
        auto [found, isNew] = first.emplace(ExactPoint{p.x, p.y}, i);
        if (isNew) {
            graph.nodeList.push_back(i);
            continue;
        }
        std::size_t a = found->second;
        survivor[i] = a;
        std::vector<std::size_t> &into = graph.nodes[a].outgoing;
        into.insert(into.end(), graph.nodes[i].outgoing.begin(), graph.nodes[i].outgoing.end());
        graph.nodes[i].outgoing.clear();
    }
    for (GraphEdge &edge : graph.edges) {
        edge.from = survivor[edge.from];
        edge.to = survivor[edge.to];
    }
}

// A node of the trace with an alternative edge still to try.
struct BranchRecord {
    std::size_t node;
    std::size_t traceLength;   // the trace ends with the node's vertex
    std::size_t position;      // in the node's outgoing list, the edge being followed
};

constexpr int traceStepLimit = 10000;

void printTraceFailure(const char *firstLine)
{
    std::fputs(firstLine, stdout);
    std::fputs("\nyour VELKOR support providor \n", stdout);
    std::fflush(stdout);
}

// Adds a closed trace to the outline. The first closed trace replaces the
// outline's vertices even when it is too short to keep.
void finishLoop(PolygonGraph &graph, const std::vector<std::size_t> &trace, Outline &outline)
{
    if (outline.traced == 0) {
        outline.vertices.clear();
        outline.traced = 1;
    }
    if (trace.size() >= 3) {
        for (std::size_t i = 0; i < trace.size(); ++i) {
            OutlineVertex v;
            v.x = graph.nodes[trace[i]].point.x;
            v.y = graph.nodes[trace[i]].point.y;
            v.loopStart = i == 0;
            outline.vertices.push_back(v);
        }
    }
    for (std::size_t node : trace) {
        graph.nodes[node].used = true;
    }
}

// The trace holds the current node's point (exact coordinates; after
// merging that means the node itself, a NaN point matching nothing).
bool traceHolds(const PolygonGraph &graph, std::size_t node)
{
    PlanePoint p = graph.nodes[node].point;
    return graph.nodes[node].inTrace && p.x == p.x && p.y == p.y;
}

void cutTrace(PolygonGraph &graph, std::vector<std::size_t> &trace, std::size_t length)
{
    while (trace.size() > length) {
        graph.nodes[trace.back()].inTrace = false;
        trace.pop_back();
    }
}

// polyTrace: walks from the start edge, always along the first edge not
// yet tried, back to the start edge's from node, and adds the loop to the
// outline. A walk that runs into its own trace elsewhere goes back to the
// last node with an untried edge; with none left, or after too many
// steps, it prints why on standard output and adds nothing.
void polyTrace(PolygonGraph &graph, std::size_t startEdge, Outline &outline)
{
    std::size_t n0 = graph.edges[startEdge].from;
    std::vector<std::size_t> trace{n0};
    graph.nodes[n0].inTrace = true;
    std::vector<BranchRecord> branches;
    std::size_t current = graph.edges[startEdge].to;
    const char *failure = nullptr;

    for (int steps = 1;; ++steps) {
        if (steps > traceStepLimit) {
            failure = "ERROR: Stuck in polyTrace loop.  Please send your CIF file to ";
            break;
        }
        if (current == n0) {
            finishLoop(graph, trace, outline);
            break;
        }
        std::size_t edge;
        if (traceHolds(graph, current)) {
            if (branches.empty()) {
                failure = "ERROR: Dead end loop.  Please send your CIF file to ";
                break;
            }
            BranchRecord branch = branches.back();
            branches.pop_back();
            cutTrace(graph, trace, branch.traceLength);
            branch.position += 1;
            const std::vector<std::size_t> &out = graph.nodes[branch.node].outgoing;
            edge = out[branch.position];
            if (branch.position + 1 < out.size()) {
                branches.push_back(branch);
            }
        } else {
            // Every node keeps at least the edge it was made with.
            trace.push_back(current);
            graph.nodes[current].inTrace = true;
            const std::vector<std::size_t> &out = graph.nodes[current].outgoing;
            edge = out[0];
            if (out.size() > 1) {
                branches.push_back(BranchRecord{current, trace.size(), 0});
            }
        }
        current = graph.edges[edge].to;
    }
    cutTrace(graph, trace, 0);
    if (failure != nullptr) {
        printTraceFailure(failure);
    }
}

// The vertex ranges [begin, end) of an outline's loops.
struct LoopRange {
    std::size_t begin, end;
};

std::vector<LoopRange> loopsOf(const Outline &outline)
{
    std::vector<LoopRange> loops;
    const std::vector<OutlineVertex> &v = outline.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == 0 || v[i].loopStart) {
            if (!loops.empty()) {
                loops.back().end = i;
            }
            loops.push_back(LoopRange{i, v.size()});
        }
    }
    return loops;
}

PlanePoint pointOf(const OutlineVertex &v)
{
    return PlanePoint{v.x, v.y};
}

// The edges of other loops that the segment from the loop's first vertex
// to the outside point meets.
int crossingsToOutside(const Outline &outline, const std::vector<LoopRange> &loops,
                       std::size_t loop, PlanePoint outside)
{
    const std::vector<OutlineVertex> &v = outline.vertices;
    PlanePoint start = pointOf(v[loops[loop].begin]);
    int count = 0;
    for (std::size_t other = 0; other < loops.size(); ++other) {
        if (other == loop) {
            continue;
        }
        const LoopRange &r = loops[other];
        for (std::size_t i = r.begin; i < r.end; ++i) {
            std::size_t j = i + 1 < r.end ? i + 1 : r.begin;
            if (intersectSegments(start, outside, pointOf(v[i]), pointOf(v[j])).code != 0) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

void classifyLoops(Outline &outline)
{
    std::vector<LoopRange> loops = loopsOf(outline);
    if (loops.size() < 2) {
        return;
    }
    std::vector<OutlineVertex> &v = outline.vertices;
    double xmin = v[0].x, xmax = v[0].x, ymin = v[0].y, ymax = v[0].y;
    for (const OutlineVertex &vertex : v) {
        xmin = std::min(xmin, vertex.x);
        xmax = std::max(xmax, vertex.x);
        ymin = std::min(ymin, vertex.y);
        ymax = std::max(ymax, vertex.y);
    }
    double d = std::max(std::sqrt((xmax - xmin) * (xmax - xmin)),
                        std::sqrt((ymax - ymin) * (ymax - ymin)));
    PlanePoint outside{xmin - d, ymin - d};

    bool outerFound = false;
    for (std::size_t loop = 0; loop < loops.size(); ++loop) {
        if (crossingsToOutside(outline, loops, loop, outside) % 2 != 0) {
            for (std::size_t i = loops[loop].begin; i < loops[loop].end; ++i) {
                v[i].inside = true;
            }
        } else if (outerFound) {
            cVelSendErrorMessage(2, "Found an Area with 2 Outside Loops. Area will "
                                    "\t\t\t\t\t\tgenerate errors in VELKOR. Construct from Lines "
                                    "by Hand in VELKOR");
        } else {
            outerFound = true;
        }
    }
    if (!outerFound) {
        cVelSendErrorMessage(2, "Found an Area with 2 Inside Loops. Area will \t\t\tgenerate "
                                "errors in VELKOR. Construct from Lines by Hand in VELKOR");
    }
}

void cleanPolygon(Outline &outline, SplitSearch search)
{
    PolygonGraph graph = graphOf(outline);
    if (!splitEdges(graph, search)) {
        // The outline keeps its placed vertices, as when no trace closes.
        cVel_printf("   --- ERROR: poly entity crosses itself more than %zu times, kept as placed\n",
                    splitLimit);
        return;
    }
    mergeNodes(graph);
    for (std::size_t node : graph.nodeList) {
        if (!graph.nodes[node].used && !graph.nodes[node].outgoing.empty()) {
            polyTrace(graph, graph.nodes[node].outgoing[0], outline);
        }
    }
    classifyLoops(outline);
}

}  // namespace cifimport
