// script_slots.h --
//
//	The six script slots: Tcl scripts that the host runs on its own events
//	(database clear, exit dialog, abbreviations, finish, menu refresh,
//	cursor). A slot's command registers its script with the host under the
//	event's key; the host then calls the slot's handler for the event.

#ifndef VELTCL_SCRIPT_SLOTS_H
#define VELTCL_SCRIPT_SLOTS_H

#include <tcl.h>

namespace veltcl {

// slotCommandFor --
//   The command procedure of the slot for host event key 2 to 7 (the slot
//   code is 100 + key); null for any other key.
Tcl_CmdProc *slotCommandFor(int eventKey);

} // namespace veltcl

#endif
