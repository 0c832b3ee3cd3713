// geometry_record_scan.h --
//
//	The neutral-file records of a box layout read in one pass over the
//	input's buffer: kpt, lcurv and asurf written exactly as the layout
//	import writes them, with plain decimals, a straight line's NURBS
//	header and a bilinear surface. Whatever else a file holds (another
//	spelling, arcs, an exponent, a record the model refuses) is left to the
//	record commands of geometry_records.h, which read every spelling and
//	report what is wrong; the model is the same either way.

#ifndef VELSIM_GEOMETRY_RECORD_SCAN_H
#define VELSIM_GEOMETRY_RECORD_SCAN_H

#include <cstddef>
#include <string_view>

#include "geometry_model.h"

namespace velsim {

// readImportRecords --
//   Adds to the model the records at the start of `bytes` (which starts a
//   line) that are in the import's spelling and lie whole in `bytes`, up to
//   the first that is not or that the model refuses, which stays unread.
//   The result is the number of bytes taken, `lines` whole lines; 0 when
//   the first record is not taken. Lines longer than maxLine are not taken.
size_t readImportRecords(GeometryModel &model, std::string_view bytes, size_t maxLine, long &lines);

} // namespace velsim

#endif
