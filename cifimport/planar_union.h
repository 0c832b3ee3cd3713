// planar_union.h --
//
//	The union of plane polygons under the nonzero rule, and the test
//	whether one closed polygon covers its inside exactly once. Both run on
//	Clipper (the polyclipping library), whose integer coordinates are the
//	model coordinates times kUnionScale.

#ifndef CIFIMPORT_PLANAR_UNION_H
#define CIFIMPORT_PLANAR_UNION_H

#include <vector>

#include "segment_intersection.h"

namespace cifimport {

using PlaneLoop = std::vector<PlanePoint>;

// The integer grid's points per model unit.
constexpr double kUnionScale = 1024.0;

// One area of a union: its outer loop and the holes inside it.
struct UnionArea {
    PlaneLoop outer;
    std::vector<PlaneLoop> holes;
};

// unionOfPolygons --
//   Fills areas with the union of the polygons (a point belongs to it when
//   the polygons wind around it a nonzero number of times), one entry per
//   outer loop, each loop simple, straight-edged and at least a triangle;
//   vertices within the grid's rounding of each other are merged. False, with
//   areas empty, when a coordinate is not finite or too large for the
//   integer grid, or when the polygons overlap so often that the union
//   would take too long (its work is estimated first and bounded). An
//   empty union gives true and no areas.
bool unionOfPolygons(const std::vector<PlaneLoop> &polygons, std::vector<UnionArea> &areas);

// coversOnce --
//   True when the closed polygon winds exactly once (either way round)
//   around every point inside it and is one piece without holes: it neither
//   overlaps, crosses nor encloses a part of itself. False too when a
//   coordinate does not fit the integer grid, or the test would take too
//   long (as for unionOfPolygons).
bool coversOnce(const PlaneLoop &polygon);

}  // namespace cifimport

#endif
