// neutral_writer.h --
//
//	Writes the layer geometry of an import as the body of a host neutral
//	geometry file: per layer its keypoints, curves (straight lines and
//	rational quadratic arcs) and trimmed areas, its components, and at the
//	end the CIF layer table the host keeps. The caller opens the file and
//	writes its first and last lines.

#ifndef CIFIMPORT_NEUTRAL_WRITER_H
#define CIFIMPORT_NEUTRAL_WRITER_H

#include <string>

#include "import_state.h"
#include "neutral_file.h"
#include "segment_intersection.h"

namespace cifimport {

// writeNeutralFile --
//   Writes every layer of the import state, advancing its area, line and
//   keypoint counters. logFile is the log the host's output goes to while
//   the verbosity option is off.
void writeNeutralFile(NeutralFile &file, const std::string &logFile);

// buildAndWriteNeutralFile --
//   The same file for the layout the reader left in the import state, built
//   and written one layer at a time after findLayers (geometry_build.h):
//   only the outlines of one element and the circles of one layer are held
//   at once, and every layer is left empty. False when nothing written was
//   geometry (no outline or circle whose numbers are all finite).
bool buildAndWriteNeutralFile(NeutralFile &file, const std::string &logFile);

} // namespace cifimport

#endif
