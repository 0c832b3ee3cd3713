// wire_clearance.h --
//
//	The quick proof that a wire cannot fold: its path keeps clear of
//	itself and every joint was built the plain way, so its outline covers
//	its inside exactly once. The fold test (wire_fold.h) runs Clipper only
//	for wires this cannot clear.

#ifndef CIFIMPORT_WIRE_CLEARANCE_H
#define CIFIMPORT_WIRE_CLEARANCE_H

#include <vector>

#include "segment_intersection.h"
#include "wire_outline.h"

namespace cifimport {

// wireCannotFold --
//   True only when the fold test (wireOutlineFolds) would surely find that
//   the outline of the shape, built for the path (file units, at least
//   three points) with scale s and half width hw, does not fold. False
//   means nothing: the fold test decides. No side effects.
bool wireCannotFold(const WireShape &shape, const std::vector<PlanePoint> &path, double s, double hw);

}  // namespace cifimport

#endif
