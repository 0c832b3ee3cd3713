// wire_outline.h --
//
//	Turns a CIF wire (a centre line with a width) into one closed outline:
//	offset lines on both sides, sharp inner corners, arcs around outer
//	corners and half circles at both ends. Arcs are marked with arcStart
//	and a centre vertex, for the neutral file writer to turn into curves.

#ifndef CIFIMPORT_WIRE_OUTLINE_H
#define CIFIMPORT_WIRE_OUTLINE_H

#include "cif_records.h"

namespace cifimport {

// buildWire --
//   Appends the wire's outline to its layer under the current placement,
//   or prints the wire message when it has no layer. Consecutive equal
//   path points count once. A wire of width 0, or without path points,
//   has no area and builds nothing; a wire whose points are all one point
//   is a round dot and becomes a circle of the wire's width. A negative
//   width counts as its magnitude; a wire scaled to nothing (a = 0) builds
//   nothing either. A wire whose outline would overlap itself is built as
//   the region its swept disk covers instead (wire_fold.h), which may take
//   several outlines.
void buildWire(const CifWire &wire);

}  // namespace cifimport

#endif
