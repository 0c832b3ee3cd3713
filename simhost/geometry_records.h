// geometry_records.h --
//
//	The neutral-file records the simulated host reads: kpt (a keypoint),
//	lcurv (a NURBS curve) and asurf (a trimmed area), each a first line
//	and data lines that follow it in the input. They run as commands from
//	the table, and lines written as the layout import writes them run
//	directly (runNeutralRecord), without becoming commands.

#ifndef VELSIM_GEOMETRY_RECORDS_H
#define VELSIM_GEOMETRY_RECORDS_H

#include <array>
#include <span>
#include <string_view>

#include "sim_host.h"

namespace velsim {

// The area record's limits: the loops of an area, the lines of a loop.
constexpr int kMaxAreaLoops = 1000000, kMaxLoopCurves = 1000000;

// A record's first line split at commas, blanks trimmed.
struct RecordHead {
    std::string_view line;
    std::array<std::string_view, 16> fields;
    size_t count = 0;
    // field --
    //   Field n (0 is the word), empty when there are fewer.
    std::string_view field(size_t n) const;
};

// recordCommands --
//   KPT, LCURV and ASURF as commands.
std::span<const CommandEntry> recordCommands();

// neutralRecordReader --
//   The reader of a line that is a record in the import's own spelling
//   (lower-case word, plain fields, no comment, quote or assignment); null
//   for every other line, which runs as a command.
RecordReader neutralRecordReader(std::string_view line);

// runNeutralRecord --
//   Runs the record that starts with `line` (which may point into the
//   input's buffer: it is copied before the data lines are read). The
//   result is the record's status; a refused record was reported.
int runNeutralRecord(SimHost &host, RecordReader reader, std::string_view line);

} // namespace velsim

#endif
