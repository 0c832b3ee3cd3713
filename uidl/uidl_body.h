// uidl_body.h --
//
//	Reading of block bodies: the items of a menu with the filters that
//	guard them, and the command sections, "Cal_" lines and options of a
//	dialog.

#ifndef UIDL_BODY_H
#define UIDL_BODY_H

#include "uidl_records.h"

#include <string>
#include <vector>

namespace uidl {

// buffer_in_data_controls --
//   Reads the body of block from the reader's current line (the first
//   after the header) up to the line that begins with ":E", which stays
//   the current line, or the reader ended. Fills the block's items (a
//   menu) or its controls, call count and visible-dialog flag (a dialog),
//   and logs what it cannot read.
void buffer_in_data_controls(UidlReader &reader, UidlBlock &block);

// buffer_dlg_control --
//   Adds one control to block for the entries of a command section (the
//   "Cmd_" entry, or an empty one for "Fld_0", and the lines that
//   followed it). Logs a section beyond the 500th, and each field whose
//   type cannot be told, echoing its property lines.
void buffer_dlg_control(UidlBlock &block, const std::vector<std::string> &entries);

// classify_field --
//   Returns the FieldType of the field whose "Fld_" line is
//   entries[position], decided by its property lines up to the next
//   "Fld_" entry; 0 when none types it. Changes nothing.
int classify_field(const std::vector<std::string> &entries, std::size_t position);

} // namespace uidl

#endif
