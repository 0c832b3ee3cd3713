// command_tables.h --
//
//	The command tables of the simulated host, one per concern, and the
//	assignment statement, which has no command word of its own.

#ifndef VELSIM_COMMAND_TABLES_H
#define VELSIM_COMMAND_TABLES_H

#include <span>
#include <string>

#include "sim_host.h"

namespace velsim {

// sessionCommands --
//   Processors, /nopr and /go, /com, /out, /inp, /eof, /delete, *uilist,
//   /clear, /exit, XHGF and the display settings.
std::span<const CommandEntry> sessionCommands();
// parameterCommands --
//   *dim, *stat, *get.
std::span<const CommandEntry> parameterCommands();
// interfaceCommands --
//   *filter, *expdata, *inqr and /menu: the state behind the GUI queries.
std::span<const CommandEntry> interfaceCommands();

// assignParameter --
//   "NAME = expr", "NAME(i,j,k) = expr" and "NAME =" (deletes). The left side
//   is known to look like a parameter reference.
int assignParameter(SimHost &host, const std::string &left, const std::string &right);
// looksLikeReference --
//   True when text looks like the left side of an assignment.
bool looksLikeReference(const std::string &text);

// evaluateFilter --
//   The filter language of cVelGetFilter: names switched on in the host,
//   joined with & (and), | (or), ! (not) and parentheses. Status 0 with the
//   result (1 true, 0 false) in value; 2 for more than three levels of
//   parentheses; 3 for a malformed filter.
int evaluateFilter(const std::string &filter, const std::set<std::string> &namesOn, int &value);

} // namespace velsim

#endif
