// geometry_commands.h --
//
//	The simulated host's geometry commands: numoff, selection (asel, lsel,
//	ksel, allsel), components (cm, cmgrp, cmsel, cmdele, cmdel), aatt,
//	adel, ldel, kdel, agen, and the plots (aplot, lplot, kplot) with their
//	settings (/pnum, /num, /view). The neutral-file records and *vget are
//	in geometry_records.h and geometry_vectors.h.

#ifndef VELSIM_GEOMETRY_COMMANDS_H
#define VELSIM_GEOMETRY_COMMANDS_H

#include <span>

#include "sim_host.h"

namespace velsim {

// geometryCommands --
//   The handlers of the geometry commands, for SimHost::addCommands.
std::span<const CommandEntry> geometryCommands();

} // namespace velsim

#endif
