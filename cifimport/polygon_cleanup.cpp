// polygon_cleanup.cpp --
//
//	Polygon clean-up: graph, splitting, merging, loop tracing and hole
//	classification. The graph lives for one cleanPolygon call. Nodes and
//	edges are kept in insertion order and referred to by index; splitting
//	appends to both lists while it runs over them, so the order of the
//	tests decides the graph and must not change.
//
//	Splitting acts on the meetings of every pair of edges in list order.
//	The indexes only leave out pairs that the intersection test cannot
//	report, so both searches make the same splits in the same order.

#include "polygon_cleanup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

#include "edge_grid.h"
#include "edge_tree.h"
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

// graphOf --
//   One node per vertex, edges from each to the next and back to the first.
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

// How one clean-up run treats the arithmetic's corner cases. The first
// run follows the rules as they stand; only a polygon they fail on is run
// again with the sound rules (see cleanPolygon).
struct CleanupRules {
    bool sharedEndsMeetOnlyThere;   // neighbours at an exact shared corner meet only there
    bool scaledStepLimit;           // a trace may take twice the edge count in steps,
                                    // all traces together eight times (and 10000)
    bool stopAtFailure;             // give up quietly at the first failure
};

struct EdgeBox {
    double xmin, xmax, ymin, ymax;
};

EdgeBox boxOf(PlanePoint a, PlanePoint b)
{
    return EdgeBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                   std::max(a.y, b.y)};
}

bool boxesMeet(const EdgeBox &a, const EdgeBox &b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The first edge e2 at or after from that splitting must act on for e1:
// the lowest-numbered edge that the intersection test meets with e1. A
// test that finds nothing changes nothing, so the other edges may be
// tested in any order, and some twice; only the first meeting in list
// order counts, and after it is acted on the search starts again behind
// it. Without the indexes every edge is a candidate; with them, only the
// polygon's own edges that the tree (edge_tree.h) cannot rule out, as
// they were, and the edges registered in the grid (edge_grid.h) near e1,
// which are all that changed or were added since. Two edges whose boxes
// are apart are never tested: the test reports only points within both
// boxes.
class MeetingSearch {
public:
    MeetingSearch(const PolygonGraph &graph, SplitSearch search, bool sharedEndsMeetOnlyThere)
        : graph_(graph), sharedEnds_(sharedEndsMeetOnlyThere)
    {
        if (search == SplitSearch::boxIndex) {
            std::vector<PlanePoint> points;
            points.reserve(graph.nodes.size());
            for (const GraphNode &node : graph.nodes) {
                points.push_back(node.point);
            }
            indexed_ = grid_.setUp(points, graph.edges.size());
        }
        for (std::size_t e = 0; e < graph.edges.size(); ++e) {
            describe(e);
        }
        if (indexed_) {
            tree_.build(lines_, grid_.largest());
        }
    }

    // The edge and what the test gave, or no edge (the edge count) when
    // none at or after from meets e1.
    std::size_t first(std::size_t e1, std::size_t from, SegmentMeeting *meeting)
    {
        PlanePoint a = pointOf(graph_.edges[e1].from);
        PlanePoint b = pointOf(graph_.edges[e1].to);
        EdgeBox box = boxOf(a, b);
        std::size_t best = graph_.edges.size();
        auto consider = [&](std::size_t e2) {
            if (e2 < from || e2 >= best
                || !(indexed_ ? mayMeet(lines_[e1], lines_[e2]) : boxesMeet(box, boxes_[e2]))) {
                return;
            }
            PlanePoint c = pointOf(graph_.edges[e2].from);
            PlanePoint d = pointOf(graph_.edges[e2].to);
            if (sharedEnds_ && meetOnlyAtSharedEnd(a, b, c, d)) {
                return;
            }
            SegmentMeeting m = intersectSegments(a, b, c, d);
            if (m.code != 0) {
                best = e2;
                *meeting = m;
            }
        };
        if (!indexed_) {
            for (std::size_t e2 = from; e2 < best; ++e2) {
                consider(e2);
            }
            return best;
        }
        candidates_.clear();
        tree_.gather(lines_[e1], from, candidates_);
        for (std::uint32_t e2 : candidates_) {
            consider(e2);
        }
        for (std::uint32_t e2 : grid_.near(lines_[e1])) {
            consider(e2);
        }
        return best;
    }

    // Every new edge and every edge whose end moved must be reported.
    void edgeChanged(std::size_t edge)
    {
        describe(edge);
        if (indexed_) {
            grid_.insert(edge, lines_[edge]);
        }
    }

private:
    PlanePoint pointOf(std::size_t node) const { return graph_.nodes[node].point; }

    // Keeps what the searches test an edge by.
    void describe(std::size_t edge)
    {
        PlanePoint a = pointOf(graph_.edges[edge].from);
        PlanePoint b = pointOf(graph_.edges[edge].to);
        if (indexed_) {
            if (edge >= lines_.size()) {
                lines_.resize(edge + 1);
            }
            lines_[edge] = edgeLineOf(a, b, grid_.largest());
        } else {
            if (edge >= boxes_.size()) {
                boxes_.resize(edge + 1);
            }
            boxes_[edge] = boxOf(a, b);
        }
    }

    const PolygonGraph &graph_;
    bool sharedEnds_;
    bool indexed_ = false;
    EdgeGrid grid_;
    EdgeTree tree_;
    std::vector<EdgeLine> lines_;       // with the indexes
    std::vector<EdgeBox> boxes_;        // without them
    std::vector<std::uint32_t> candidates_;
};

// splitEdge --
//   Splits edge e at node s: a new edge from s to e's end goes to the tail
//   of the edge list and of s's outgoing edges, and e now ends at s.
void splitEdge(PolygonGraph &graph, MeetingSearch &search, std::size_t e, std::size_t s)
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
// minutes to hours; a drawn polygon crosses or touches itself a few
// times. A crossing splits two edges, a touching point one.
constexpr std::size_t kSplitLimit = 1000;
constexpr std::size_t kEdgeSplitLimit = 2 * kSplitLimit;

// splitEdges --
//   Splits every edge where another edge crosses it or touches it with an
//   end point. Edges appended here are tested as well; after a split of e1
//   the pass goes on with the shortened e1. False, with the graph half
//   split, as soon as the polygon needs more than kEdgeSplitLimit edge
//   splits, wherever they happen.
bool splitEdges(PolygonGraph &graph, SplitSearch mode, const CleanupRules &rules)
{
    MeetingSearch search(graph, mode, rules.sharedEndsMeetOnlyThere);
    const std::size_t edgeLimit = graph.edges.size() + kEdgeSplitLimit;
    for (std::size_t e1 = 0; e1 < graph.edges.size(); ++e1) {
        SegmentMeeting m{0, PlanePoint{0, 0}};
        for (std::size_t e2 = search.first(e1, 0, &m); e2 < graph.edges.size();
             e2 = search.first(e1, e2 + 1, &m)) {
            const GraphEdge a = graph.edges[e1];
            const GraphEdge b = graph.edges[e2];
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
            default: {
                std::size_t crossing = graph.nodes.size();
                graph.nodes.push_back(GraphNode{m.point, false, {}, false});
                splitEdge(graph, search, e1, crossing);
                splitEdge(graph, search, e2, crossing);
                break;
            }
            }
            if (graph.edges.size() > edgeLimit) {
                return false;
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

// mergeNodes --
//   Merges nodes of exactly equal coordinates into the first of them: the
//   edges of a later node are moved to the end of the first node's list in
//   node order, edge ends are redirected, and the later node leaves the
//   node list. A NaN coordinate equals nothing.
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

constexpr std::size_t kTraceStepLimit = 10000;

void printTraceFailure(const char *firstLine)
{
    std::fputs(firstLine, stdout);
    std::fputs("\nyour VELKOR support providor \n", stdout);
    std::fflush(stdout);
}

// finishLoop --
//   Adds a closed trace to the outline. The first closed trace replaces the
//   outline's vertices even when it is too short to keep.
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

// traceHolds --
//   The trace holds the current node's point (exact coordinates; after
//   merging that means the node itself, a NaN point matching nothing).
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

// polyTrace --
//   polyTrace: walks from the start edge, always along the first edge not
//   yet tried, back to the start edge's from node, and adds the loop to the
//   outline. A walk that runs into its own trace elsewhere goes back to the
//   last node with an untried edge; with none left, or after too many
//   steps (its own, or those left to the whole run in stepsLeft, which it
//   counts down), it adds nothing, prints why on standard output unless the rules
//   stop at failures, and returns false.
bool polyTrace(PolygonGraph &graph, std::size_t startEdge, Outline &outline,
               const CleanupRules &rules, std::size_t &stepsLeft)
{
    const std::size_t stepLimit =
        rules.scaledStepLimit ? std::max(kTraceStepLimit, 2 * graph.edges.size()) : kTraceStepLimit;
    std::size_t n0 = graph.edges[startEdge].from;
    std::vector<std::size_t> trace{n0};
    graph.nodes[n0].inTrace = true;
    std::vector<BranchRecord> branches;
    std::size_t current = graph.edges[startEdge].to;
    const char *failure = nullptr;

    for (std::size_t steps = 1;; ++steps) {
        if (steps > stepLimit || stepsLeft == 0) {
            failure = "ERROR: Stuck in polyTrace loop.  Please send your CIF file to ";
            break;
        }
        --stepsLeft;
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
    if (failure != nullptr && !rules.stopAtFailure) {
        printTraceFailure(failure);
    }
    return failure == nullptr;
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

// crossingsToOutside --
//   The edges of other loops that the segment from the loop's first vertex
//   to the outside point meets.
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

namespace {

// cleanOnce --
//   One clean-up run on the outline. False when the rules stop at failures
//   and the polygon needed too many splits or a trace failed; the outline
//   is then half done and must be dropped by the caller.
bool cleanOnce(Outline &outline, SplitSearch search, const CleanupRules &rules)
{
    PolygonGraph graph = graphOf(outline);
    if (!splitEdges(graph, search, rules)) {
        if (rules.stopAtFailure) {
            return false;
        }
        // The outline keeps its placed vertices, as when no trace closes.
        cVel_printf("   --- ERROR: poly entity crosses itself more than %zu times, kept as placed\n",
                    kSplitLimit);
        return true;
    }
    mergeNodes(graph);
    // Under the scaled limit a run of traces that wander could take the
    // square of the edge count in steps; their sum is bounded as well.
    std::size_t stepsLeft = rules.scaledStepLimit ? 8 * graph.edges.size() + kTraceStepLimit
                                                  : static_cast<std::size_t>(-1);
    for (std::size_t node : graph.nodeList) {
        if (!graph.nodes[node].used && !graph.nodes[node].outgoing.empty()
            && !polyTrace(graph, graph.nodes[node].outgoing[0], outline, rules, stepsLeft)
            && rules.stopAtFailure) {
            return false;
        }
    }
    classifyLoops(outline);
    return true;
}

}  // namespace

// The rules as they stand decide every polygon they clean up without a
// failure. Where they fail, the cause is often the arithmetic: at large
// coordinates neighbouring edges are reported crossing a unit off their
// shared corner, and each such split costs trace steps until a simple
// polygon of a few thousand corners no longer traces at all. Such a
// polygon is run again with the sound rules; if those fail as well, the
// first run is repeated in full for its result and messages.
void cleanPolygon(Outline &outline, SplitSearch search)
{
    const CleanupRules asStanding{false, false, true};
    const CleanupRules sound{true, true, true};
    const CleanupRules asStandingInFull{false, false, false};
    for (const CleanupRules &rules : {asStanding, sound}) {
        Outline attempt = outline;
        if (cleanOnce(attempt, search, rules)) {
            outline = std::move(attempt);
            return;
        }
    }
    cleanOnce(outline, search, asStandingInFull);
}

}  // namespace cifimport
