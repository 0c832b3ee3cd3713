// cif_expansion.h --
//
//	For the CIF fuzz targets: what building an import's geometry would
//	cost. A hierarchy places its symbols as often as its calls multiply:
//	ten levels of two calls each place the bottom symbol 1024 times, and a
//	few hundred bytes of CIF describe more geometry than a run can build.
//	That is what the format means, not a fault, so the targets read such
//	inputs but do not build them. The clean-up of a polygon that crosses
//	itself everywhere grows with about the cube of its vertices (400 take
//	seconds), so a polygon costs that much.

#ifndef VELKOR_FUZZ_CIF_EXPANSION_H
#define VELKOR_FUZZ_CIF_EXPANSION_H

namespace velfuzz {

// cifExpansionFits --
//   True when the import state's symbols (read, not yet built) expand to a
//   geometry whose build costs less than limit: four for each box, flash
//   and wire point, n cubed (and n) for a polygon of n vertices.
bool cifExpansionFits(double limit);

// The bound of cif_import: a hundred-odd boxes, flashes and wire points,
// or a polygon of seven vertices, which reaches every case of the
// construction and the clean-up (crossings, holes, arcs) and keeps a run
// within a fraction of a millisecond, instrumented.
constexpr double kImportBuildLimit = 500;
// The bound of cif_session, whose every area costs the host a dozen
// commands more: a few boxes and wires, or a polygon of five vertices.
// Geometry in depth is cif_import's; this target is the host's dialogue.
constexpr double kSessionBuildLimit = 200;

} // namespace velfuzz

#endif
