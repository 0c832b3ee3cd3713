// wire_outline.cpp --
//
//	Wire outlines. The loop runs clockwise: from the start cap along the
//	left side of the path to the end cap and back along the right side.
//	Vertices are linked through a cursor so that each joint can put its
//	left-side vertices after those of the earlier joints and its
//	right-side vertices in front of theirs, in one pass over the path.
//
//	Offsets and intersections are computed in file units; only the stored
//	vertices are multiplied by the scale.

#include "wire_outline.h"

#include <cmath>
#include <vector>

#include "geometry_build.h"
#include "layer_geometry.h"
#include "segment_intersection.h"
#include "wire_fold.h"

namespace cifimport {

namespace {

constexpr int kNoVertex = -1;

// The outline under construction as a chain of vertices in a pool.
class CursorChain {
public:
    // Links a new vertex after the cursor, or makes it the first vertex
    // when there is no cursor, and makes it the cursor. What followed the
    // cursor is no longer linked.
    void append(double x, double y, bool arcStart = false)
    {
        int index = static_cast<int>(pool_.size());
        pool_.push_back(Link{OutlineVertex{}, kNoVertex});
        pool_.back().vertex.x = x;
        pool_.back().vertex.y = y;
        pool_.back().vertex.arcStart = arcStart;
        if (cursor_ == kNoVertex) {
            head_ = index;
        } else {
            pool_[cursor_].next = index;
        }
        cursor_ = index;
    }

    int cursor() const { return cursor_; }
    void setCursor(int vertex) { cursor_ = vertex; }
    int afterCursor() const { return cursor_ == kNoVertex ? kNoVertex : pool_[cursor_].next; }
    void linkCursorTo(int vertex) { pool_[cursor_].next = vertex; }
    void markArcStart(int vertex) { pool_[vertex].vertex.arcStart = true; }

    // The vertices from the first one along the links.
    std::vector<OutlineVertex> inOrder() const
    {
        std::vector<OutlineVertex> vertices;
        vertices.reserve(pool_.size());
        for (int v = head_; v != kNoVertex; v = pool_[v].next) {
            vertices.push_back(pool_[v].vertex);
        }
        return vertices;
    }

private:
    struct Link {
        OutlineVertex vertex;
        int next;
    };
    std::vector<Link> pool_;
    int head_ = kNoVertex;
    int cursor_ = kNoVertex;
};

// What every joint of one wire shares: the chain, the scale, the half
// widths and the two joint flags, which carry from joint to joint. A flag
// is 0 when the last corner of its side was an arc, so the next joint
// has to add the start of its own offset segment.
struct WireBuild {
    CursorChain chain;
    double s;
    double hw;
    double mhw;
    int f1 = 1;
    int f2 = 1;

    void appendScaled(PlanePoint p, bool arcStart = false)
    {
        chain.append(s * p.x, s * p.y, arcStart);
    }
};

// leftNormal --
//   The left unit normal of the direction from a to b.
PlanePoint leftNormal(PlanePoint a, PlanePoint b)
{
    return unitDirection(b.y, a.x, a.y, b.x);
}

// startCap --
//   The start cap: a half circle around a from the right side to the left
//   side, as two quarter arcs through the tip behind a.
void startCap(WireBuild &w, PlanePoint a, PlanePoint b)
{
    PlanePoint n = leftNormal(a, b);
    PlanePoint t = unitDirection(b.x, b.y, a.x, a.y);
    double s = w.s;
    w.chain.append((n.x * w.mhw + a.x) * s, (w.mhw * n.y + a.y) * s, true);
    w.chain.append(s * a.x, s * a.y);
    w.chain.append((t.x * w.hw + a.x) * s, (t.y * w.hw + a.y) * s, true);
    w.chain.append(s * a.x, s * a.y);
    w.chain.append((n.x * w.hw + a.x) * s, (w.hw * n.y + a.y) * s);
}

// endCap --
//   The end cap around a, the last point, coming from b: the left side
//   ends in an arc to the tip and on to the right side, where the vertices
//   of the right side (already in the chain) follow.
void endCap(WireBuild &w, PlanePoint a, PlanePoint b)
{
    PlanePoint t = unitDirection(b.x, b.y, a.x, a.y);
    double s = w.s;
    w.chain.markArcStart(w.chain.cursor());
    int rest = w.chain.afterCursor();
    w.chain.append(s * a.x, s * a.y);
    w.chain.append((t.x * w.hw + a.x) * s, (t.y * w.hw + a.y) * s, true);
    w.chain.append(s * a.x, s * a.y);
    w.chain.linkCursorTo(rest);
}

// joint --
//   The corner at p2 between p1 -> p2 and p2 -> p3, on both sides. p3 equal
//   to p1 is the turn back at the last point. Returns how both sides met.
WireJoint joint(WireBuild &w, PlanePoint p1, PlanePoint p2, PlanePoint p3)
{
    bool rev = p3.x == p1.x && p3.y == p1.y;
    int rest = w.chain.afterCursor();
    PlanePoint u1 = leftNormal(p1, p2);
    PlanePoint u2 = leftNormal(p2, p3);
    double hw = w.hw;
    double mhw = w.mhw;

    PlanePoint l1a{p1.x + u1.x * hw, p1.y + u1.y * hw};
    PlanePoint l1b{u1.x * hw + p2.x, u1.y * hw + p2.y};
    PlanePoint l2a{p2.x + u2.x * hw, p2.y + u2.y * hw};
    PlanePoint l2b{u2.x * hw + p3.x, u2.y * hw + p3.y};
    if (w.f1 == 0) {
        w.appendScaled(l1a);
    }
    SegmentMeeting left = intersectSegments(l1a, l1b, l2a, l2b);
    PlanePoint q = left.point;
    if (left.code == 0 || rev) {
        q = l1b;
        w.f1 = 0;
    } else {
        w.f1 = 1;
    }
    bool leftArc = w.f1 == 0 && !rev;
    w.appendScaled(q, leftArc);
    if (leftArc) {
        w.appendScaled(p2);
    }
    int leftEnd = w.chain.cursor();

    PlanePoint r1a{p1.x + u1.x * mhw, p1.y + u1.y * mhw};
    PlanePoint r1b{p2.x + u1.x * mhw, p2.y + u1.y * mhw};
    PlanePoint r2a{p2.x + u2.x * mhw, p2.y + u2.y * mhw};
    PlanePoint r2b{p3.x + u2.x * mhw, p3.y + u2.y * mhw};
    int oldF2 = w.f2;
    SegmentMeeting right = intersectSegments(r1a, r1b, r2a, r2b);
    q = right.point;
    if (rev) {
        q = r1b;
        w.f2 = 1;
    } else if (right.code != 0) {
        w.f2 = 1;
    } else {
        // The right side is written backwards: the arc centre comes
        // before the corner, whose arc starts at the next joint's R1a.
        q = r1b;
        w.f2 = 0;
        w.appendScaled(p2);
    }
    w.appendScaled(q);
    if (oldF2 == 0) {
        w.appendScaled(r1a, true);
    }
    w.chain.linkCursorTo(rest);
    w.chain.setCursor(leftEnd);
    return WireJoint{u1, u2, JointSide{l1b, l2a, left}, JointSide{r1b, r2a, right}};
}

// distinctPath --
//   The path in file units with runs of equal points taken once: an equal
//   pair has no direction to offset along.
std::vector<PlanePoint> distinctPath(const CifWire &wire)
{
    std::vector<PlanePoint> path;
    path.reserve(wire.path.size());
    for (const CifPoint &p : wire.path) {
        PlanePoint point{static_cast<double>(p.x), static_cast<double>(p.y)};
        if (path.empty() || point.x != path.back().x || point.y != path.back().y) {
            path.push_back(point);
        }
    }
    return path;
}

}  // namespace

WireShape wireShape(const std::vector<PlanePoint> &path, double s, double hw)
{
    WireBuild w{CursorChain{}, s, hw, -hw};
    WireShape shape;
    std::size_t n = path.size();
    shape.joints.reserve(n - 2);
    startCap(w, path[0], path[1]);
    for (std::size_t i = 0; i + 2 < n; ++i) {
        shape.joints.push_back(joint(w, path[i], path[i + 1], path[i + 2]));
    }
    joint(w, path[n - 2], path[n - 1], path[n - 2]);
    endCap(w, path[n - 1], path[n - 2]);
    shape.outline = w.chain.inOrder();
    return shape;
}

void buildWire(const CifWire &wire)
{
    std::vector<PlanePoint> path = distinctPath(wire);
    double width = std::fabs(static_cast<double>(wire.width));
    double s = elementScale(*wire.symbol);
    // Without width (or at scale 0) every arc would have radius 0, which
    // has no direction to write it in.
    if (path.empty() || s * width == 0) {
        return;
    }
    LayerGeometry *geometry = layerGeometryOf(wire.layer, ElementKind::wire);
    if (geometry == nullptr) {
        return;
    }

    if (path.size() == 1) {
        Circle dot;
        placePoint(path[0].x * s, path[0].y * s, dot.centreX, dot.centreY);
        dot.radius = (s * width) * 0.5;
        geometry->circles.push_back(dot);
        return;
    }

    WireShape shape = wireShape(path, s, width * 0.5);
    const WireFold &fold = wireFoldOf(wire, shape, path, s, width * 0.5);
    if (fold.areas.empty()) {
        Outline &outline = appendOutline(*geometry);
        outline.vertices = std::move(shape.outline);
        placeVertices(outline.vertices);
        return;
    }
    for (const std::vector<OutlineVertex> &area : fold.areas) {
        Outline &outline = appendOutline(*geometry);
        outline.traced = 1;
        outline.vertices = area;
        placeVertices(outline.vertices);
    }
}

}  // namespace cifimport
