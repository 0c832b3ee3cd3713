// wire_fold.h --
//
//	Folded wires. A wire whose path turns back within its width, runs
//	back over itself, crosses itself or closes into a ring has an outline
//	that overlaps itself, and the host would count the overlap twice. Such
//	a wire is written instead as the region its swept disk covers: the
//	union of one rectangle per path segment and one disk per path point,
//	with arcs as chords, as one outline per outer loop with its holes.

#ifndef CIFIMPORT_WIRE_FOLD_H
#define CIFIMPORT_WIRE_FOLD_H

#include <vector>

#include "cif_records.h"
#include "layer_geometry.h"
#include "segment_intersection.h"
#include "wire_outline.h"

namespace cifimport {

// wireOutlineFolds --
//   The fold test itself: true when the outline as built (before
//   placement), its arcs flattened into chords (chords per full circle),
//   does not cover its inside exactly once or has an arc that turns
//   against the loop. True too when the test cannot be made.
bool wireOutlineFolds(const std::vector<OutlineVertex> &outline, int chords);

// wireFolds --
//   True when the outline of the shape, built for the path (file units
//   without repeated points, at least three of them) with scale s and half
//   width hw, folds: the quick proof of wire_clearance.h cannot rule a
//   fold out and wireOutlineFolds finds one. No side effects.
bool wireFolds(const WireShape &shape, const std::vector<PlanePoint> &path, double s, double hw);

// wireFoldOf --
//   How the wire comes out. Its outline as built folds when wireFolds
//   says so; a folded wire gets the areas of its swept disk (path in file
//   units without repeated points, scale s, half width hw, before
//   placement). Worked out at the wire's first placement and kept in the
//   import state for the others. A wire that does not fold, or whose union
//   cannot be made (too large for the union's grid, or folded over itself
//   so often that it would take too long) or comes out empty, has no areas
//   and is written as built.
const WireFold &wireFoldOf(const CifWire &wire, const WireShape &shape,
                           const std::vector<PlanePoint> &path, double s, double hw);

}  // namespace cifimport

#endif
