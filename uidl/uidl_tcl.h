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

/*
 * generate_block --
 *
 *	Appends the Tcl text of block to out: nothing for a block without
 *	label or name, nor for a menu with an empty name. Changes nothing
 *	else.
 */
void generate_block(std::string &out, const UidlBlock &block);

} // namespace uidl

#endif
