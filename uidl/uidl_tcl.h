// uidl_tcl.h --
//
//	DURIZ Tcl generation: the uidlmenu procedures of a block's menu
//	entries and the uidlexec procedure of a menu with entry commands.

#ifndef UIDL_TCL_H
#define UIDL_TCL_H

#include "uidl_records.h"

#include <string>
#include <string_view>

namespace uidl {

// generate_block --
//   Appends the Tcl text of block to out: nothing for a block without
//   label or name, nor for a menu with an empty name. Changes nothing
//   else.
void generate_block(std::string &out, const UidlBlock &block);

// label_word --
//   Returns the text that stands for label between the double quotes of
//   "[::msgcat::mc "..."]" inside a procedure body: the label as it is
//   whenever that is sound Tcl, so that deliberate "$" and "[...]"
//   substitutions stay; otherwise (a double quote or a backslash that
//   ends the word early, an unbalanced bracket or brace) the label with
//   a backslash before each character Tcl would treat specially, so that
//   the menu shows exactly its text.
std::string label_word(std::string_view label);

} // namespace uidl

#endif
