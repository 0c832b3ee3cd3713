// polygon_cleanup.h --
//
//	Polygon clean-up: a CIF polygon may cross or touch itself, or describe
//	a hole by running along a cut to an inner boundary and back. The host
//	needs simple loops with the holes marked, so the placed vertices of a
//	polygon outline are turned into a planar graph, split where edges
//	cross or touch, merged where points coincide, and walked into closed
//	loops, which then replace the outline's vertices.

#ifndef CIFIMPORT_POLYGON_CLEANUP_H
#define CIFIMPORT_POLYGON_CLEANUP_H

#include "layer_geometry.h"

namespace cifimport {

// How splitting finds the edge pairs to test. Every pair is the reference
// pass; the indexed pass tests only edges that its indexes find near each
// other (edge_tree.h, edge_grid.h), and gives the same graph in the same
// order.
enum class SplitSearch { everyPair, boxIndex };

// cleanPolygon --
//   Replaces the outline's vertices by the loops traced from its graph and
//   marks holes; the first vertex of each loop gets loopStart. Loops of
//   fewer than three vertices are dropped, so the vertex list may end up
//   empty. When no trace closes, the vertices stay as they were. A polygon
//   that the rules as they stand fail on (too many splits, a stuck or dead
//   end trace) is cleaned again under sound rules (edges sharing a corner
//   exactly meet only there; traces may take twice the edge count in
//   steps), and keeps the first result and its messages only if that fails
//   too.
void cleanPolygon(Outline &outline, SplitSearch search = SplitSearch::boxIndex);

// classifyLoops --
//   With several loops: sets inside on every vertex of a loop that lies
//   within another loop, and warns the user (level 2) when the loops do not
//   form exactly one outer boundary.
void classifyLoops(Outline &outline);

}  // namespace cifimport

#endif
