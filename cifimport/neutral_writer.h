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

// Writes every layer of the import state, advancing its area, line and
// keypoint counters. logFile is the log the host's output goes to while
// the verbosity option is off.
void writeNeutralFile(NeutralFile &file, const std::string &logFile);

} // namespace cifimport

#endif
