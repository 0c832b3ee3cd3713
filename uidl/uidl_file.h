// uidl_file.h --
//
//	Conversion of one UIDL (granule) file into one DURIZ Tcl file, and the
//	reading of the block headers in it.

#ifndef UIDL_FILE_H
#define UIDL_FILE_H

#include "uidl_records.h"

#include <string>

namespace uidl {

// read_file --
//   Converts the UIDL file name into a DURIZ Tcl file: the name up to and
//   including its last '.', followed by "EUI". Returns true; or false
//   after reporting through the run's interpreter why the file could not
//   be converted, and no output file is then left.
//
//   Logs the problems inside the file; adds the file's counts to the
//   run's totals and prints its report when the display option is on.
bool read_file(const std::string &name);

// buffer_in_header_data --
//   Reads the header of a block into block, from the reader's current
//   line, which should be the block's ":N" line; leaves the first line
//   that is not a header line as the current line, or the reader ended.
//   Counts the block's type in the run's file counts and logs what is
//   wrong with the header.
void buffer_in_header_data(UidlReader &reader, UidlBlock &block);

} // namespace uidl

#endif
