// wire_clearance.cpp --
//
//	The quick proof that a wire outline covers its inside exactly once.
//	Most wires of a layout are plain routing; the fold test flattens
//	their arcs and runs Clipper on each, which costs more than building
//	them. This proof needs a few products per segment and answers "cannot
//	fold" only where the fold test surely answers "does not fold".
//
//	Why it holds. Let h be the half width, C_i the capsule of path segment
//	i (the points within h of it) and G_i the outline built for it: its
//	offset pieces, the half of each corner arc at its ends, and the cap
//	at an end of the path. Each G_i lies on the boundary of C_i, a convex
//	curve.
//	- Segments that are not neighbours lie more than 2h apart, so their
//	  capsules are disjoint and so are their pieces. (Caps lie within h of
//	  their segments: this covers a path that closes into a ring.)
//	- A joint turning by t (|t| < pi) was built the plain way: the inner
//	  offset segments met at their miter point q, at h tan(|t|/2) before
//	  the joint along both, and an arc around the joint joins the outer
//	  ones. Let f be the signed distance from the bisector through the
//	  joint and q, positive on the earlier segment's side. Along the
//	  earlier inner piece f = x cos(t/2) at distance x from q; the earlier
//	  outer piece has f >= h sin(|t|/2); every point within h of the
//	  earlier segment's start and behind it (its cap, half arc or corner
//	  region) has f >= cos(t/2) (L - h tan(|t|/2)), L the segment's length.
//	  So when the inner pieces are longer than 0 (L less both joints'
//	  setbacks on that side), the earlier segment's pieces lie at f > 0
//	  and the later one's at f < 0, except q and the arc's middle, where
//	  they join. Neighbours meet only there.
//	Hence the pieces form one simple loop.
//	The loop Clipper sees differs from this one: q as computed (checked to
//	lie within a quarter of a grid cell of the miter point), arcs as
//	chords (inside their arcs), and every vertex rounded onto the grid of
//	planar_union.h (less than a cell). Every margin above is therefore
//	asked with room: 4 cells more than 2h between non-neighbours, and
//	8 cells where neighbours come close (cos(t/2) times each inner piece
//	at q, the outer arc's chord, and h itself), so that rounding can
//	neither make two pieces meet nor turn an edge round. An exactly
//	straight joint (both sides' offset ends equal) needs no margin: its
//	two points round alike. Chords denser than the grid may round onto
//	one point or into a spike; Clipper drops both and neither has area.
//	A simple loop on the grid is one piece of Clipper's simplification,
//	its own vertices less the collinear ones, of the same exact area.
//	Both areas are sums of integer products; while the coordinates and
//	the loop's extents keep them below 2^53, doubles add them exactly and
//	the area test compares equal numbers. A loop of at most
//	kMostLoopVertices vertices stays within the sweep's work bounds.

#include "wire_clearance.h"

#include <algorithm>
#include <cmath>

#include "planar_union.h"
#include "wire_arcs.h"

namespace cifimport {

namespace {

// Paths are cleared pair by pair of segments only up to this many.
constexpr std::size_t kMostSegments = 64;
// Flattened loops within this many vertices stay within the sweep's work
// bounds of planar_union.cpp (both grow at most as the square of it).
constexpr double kMostLoopVertices = 4000.0;
// Margins in grid cells, where neighbouring pieces come close and
// between pieces that are not neighbours.
constexpr double kNearCells = 8.0;
constexpr double kApartCells = 4.0;
// How far a computed inner corner may lie from the true miter point.
constexpr double kCornerCells = 0.25;
// Rounding of the distance products themselves.
constexpr double kRelativeMargin = 1e-9;
// Integers up to these are exact in doubles, and so are sums of two of
// them: coordinates must stay within the first, area products within
// the second.
constexpr double kExactCoordinate = 4503599627370496.0;  // 2^52
constexpr double kExactProduct = 9007199254740992.0;     // 2^53

// How a joint turns: side +1 when its inner side is the left one, -1 the
// right one, 0 for an exactly straight joint; the setback of its inner
// corner along both segments, and cos(t/2).
struct JointTurn {
    int side = 0;
    double setback = 0.0;
    double cosHalf = 1.0;
};

bool samePoint(PlanePoint a, PlanePoint b)
{
    return a.x == b.x && a.y == b.y;
}

double distanceOf(PlanePoint a, PlanePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// plainTurn --
//   Fills turn for the joint at p when it was built the plain way, with
//   room for rounding (cell: a grid cell in file units): straight with
//   both sides' offset ends equal, or turning less than a half turn with
//   the inner side met near the miter point and the outer one an arc of
//   a chord of at least kNearCells cells. False otherwise.
bool plainTurn(const WireJoint &joint, PlanePoint p, double hw, double cell, JointTurn &turn)
{
    PlanePoint u1 = joint.normalBefore;
    PlanePoint u2 = joint.normalAfter;
    double sine = u1.x * u2.y - u1.y * u2.x;
    double cosine = u1.x * u2.x + u1.y * u2.y;
    if (sine == 0.0) {
        turn = JointTurn{};
        return cosine > 0.0 && joint.left.meeting.code == 0 && joint.right.meeting.code == 0 &&
               samePoint(joint.left.before, joint.left.after) &&
               samePoint(joint.right.before, joint.right.after);
    }
    if (!(1.0 + cosine > 0.0)) {
        return false;
    }
    turn.side = sine > 0.0 ? 1 : -1;
    const JointSide &inner = sine > 0.0 ? joint.left : joint.right;
    const JointSide &outer = sine > 0.0 ? joint.right : joint.left;
    double reach = turn.side * hw / (1.0 + cosine);
    PlanePoint miter{p.x + reach * (u1.x + u2.x), p.y + reach * (u1.y + u2.y)};
    if (inner.meeting.code == 0 || outer.meeting.code != 0 ||
        !(distanceOf(inner.meeting.point, miter) <= kCornerCells * cell) ||
        !(distanceOf(outer.before, outer.after) >= kNearCells * cell)) {
        return false;
    }
    turn.setback = hw * std::fabs(sine) / (1.0 + cosine);
    turn.cosHalf = std::sqrt((1.0 + cosine) / 2.0);
    return true;
}

// innerPiecesClear --
//   True when at every turning joint both inner pieces meeting at its
//   corner, less the setbacks of the corners at their other ends on the
//   same side, are long enough (kNearCells cells after cos(t/2)).
bool innerPiecesClear(const std::vector<PlanePoint> &path, const std::vector<JointTurn> &turns,
                      double cell)
{
    // turns[k] is the joint at path[k + 1], between segments k and k + 1.
    for (std::size_t k = 0; k < turns.size(); ++k) {
        const JointTurn &t = turns[k];
        if (t.side == 0) {
            continue;
        }
        double before = distanceOf(path[k], path[k + 1]) - t.setback;
        if (k > 0 && turns[k - 1].side == t.side) {
            before -= turns[k - 1].setback;
        }
        double after = distanceOf(path[k + 1], path[k + 2]) - t.setback;
        if (k + 1 < turns.size() && turns[k + 1].side == t.side) {
            after -= turns[k + 1].setback;
        }
        if (!(t.cosHalf * std::min(before, after) >= kNearCells * cell)) {
            return false;
        }
    }
    return true;
}

// segmentDistanceSquared --
//   The squared distance of point p from segment a-b.
double segmentDistanceSquared(PlanePoint p, PlanePoint a, PlanePoint b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double px = p.x - a.x;
    double py = p.y - a.y;
    double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double ex = px - t * dx;
    double ey = py - t * dy;
    return ex * ex + ey * ey;
}

double sideOf(PlanePoint a, PlanePoint b, PlanePoint p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// segmentsApart --
//   True when segments a-b and c-d are farther apart than the distance.
//   Segments that meet cross properly or have an end on the other one.
bool segmentsApart(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d, double distance)
{
    double c1 = sideOf(a, b, c);
    double c2 = sideOf(a, b, d);
    double c3 = sideOf(c, d, a);
    double c4 = sideOf(c, d, b);
    if (((c1 > 0 && c2 < 0) || (c1 < 0 && c2 > 0)) && ((c3 > 0 && c4 < 0) || (c3 < 0 && c4 > 0))) {
        return false;
    }
    double squared = distance * distance;
    return segmentDistanceSquared(a, c, d) > squared && segmentDistanceSquared(b, c, d) > squared &&
           segmentDistanceSquared(c, a, b) > squared && segmentDistanceSquared(d, a, b) > squared;
}

// nonNeighboursApart --
//   True when every two segments of the path that are not neighbours lie
//   farther apart than the distance.
bool nonNeighboursApart(const std::vector<PlanePoint> &path, double distance)
{
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        for (std::size_t j = i + 2; j + 1 < path.size(); ++j) {
            if (!segmentsApart(path[i], path[i + 1], path[j], path[j + 1], distance)) {
                return false;
            }
        }
    }
    return true;
}

// gridSumsExact --
//   True when the flattened outline (at most vertices of them) lies on
//   the grid within kExactCoordinate, and Clipper's area sums of it stay
//   within kExactProduct. Each term is a sum of two x's times a rise in
//   y; a partial sum is 2 x0 (y - y0) plus terms in x - x0 only, x0 the
//   middle of the x range, so it is at most 2 |x|max extent(y) +
//   extent(x) (total rise and fall). The outline lies within hw (scaled)
//   of its vertices; its arcs (one per joint and four at the caps) each
//   rise and fall by at most 2 hw, its straight pieces by no more than
//   their segments, once on each side; rounding adds a cell per edge.
bool gridSumsExact(const WireShape &shape, const std::vector<PlanePoint> &path, double s, double hw,
                   double vertices)
{
    double grid = kUnionScale * std::fabs(s);
    PlanePoint low = {shape.outline[0].x, shape.outline[0].y};
    PlanePoint high = low;
    for (const OutlineVertex &v : shape.outline) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y)};
    }
    double reach = grid * hw + 1.0;
    double largestX = kUnionScale * std::max(std::fabs(low.x), std::fabs(high.x)) + reach;
    double largestY = kUnionScale * std::max(std::fabs(low.y), std::fabs(high.y)) + reach;
    double extentX = kUnionScale * (high.x - low.x) + 2.0 * reach;
    double extentY = kUnionScale * (high.y - low.y) + 2.0 * reach;
    double rise = 0.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        rise += std::fabs(path[i + 1].y - path[i].y);
    }
    double arcs = static_cast<double>(shape.joints.size()) + 4.0;
    double variation = grid * (2.0 * rise + 2.0 * hw * arcs) + vertices;
    return largestX <= kExactCoordinate && largestY <= kExactCoordinate &&
           2.0 * largestX * extentY + extentX * variation <= kExactProduct;
}

// flattenedVertices --
//   At most how many vertices the fold test's flattening of the outline
//   has: each arc turns through at most a half turn.
double flattenedVertices(const std::vector<OutlineVertex> &outline, std::size_t pathPoints, double s,
                         double hw)
{
    double perArc = std::ceil(chordsPerCircle(std::fabs(s) * hw, pathPoints) / 2.0);
    double arcs = static_cast<double>(
        std::count_if(outline.begin(), outline.end(), [](const OutlineVertex &v) { return v.arcStart; }));
    return static_cast<double>(outline.size()) + arcs * perArc;
}

}  // namespace

bool wireCannotFold(const WireShape &shape, const std::vector<PlanePoint> &path, double s, double hw)
{
    std::size_t segments = path.size() - 1;
    if (path.size() < 3 || segments > kMostSegments || shape.joints.size() + 1 != segments) {
        return false;
    }
    double cell = 1.0 / (kUnionScale * std::fabs(s));
    if (!(hw >= kNearCells * cell)) {
        return false;
    }
    std::vector<JointTurn> turns(shape.joints.size());
    for (std::size_t k = 0; k < turns.size(); ++k) {
        if (!plainTurn(shape.joints[k], path[k + 1], hw, cell, turns[k])) {
            return false;
        }
    }
    double vertices = flattenedVertices(shape.outline, path.size(), s, hw);
    return vertices <= kMostLoopVertices && gridSumsExact(shape, path, s, hw, vertices) &&
           !outlineHasArcAgainstLoop(shape.outline) && innerPiecesClear(path, turns, cell) &&
           nonNeighboursApart(path, 2.0 * hw * (1.0 + kRelativeMargin) + kApartCells * cell);
}

}  // namespace cifimport
