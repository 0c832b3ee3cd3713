// geometry_commands.h --
//
//	The simulated host's geometry commands: the neutral-file records (kpt,
//	lcurv, asurf), numoff, selection (asel, lsel, ksel, allsel),
//	components (cm, cmgrp, cmsel, cmdele, cmdel), aatt, adel, ldel, kdel,
//	agen, *vget of geometry items and *vmask, and the plots (aplot, lplot,
//	kplot) with their settings (/pnum, /num, /view).

#ifndef VELSIM_GEOMETRY_COMMANDS_H
#define VELSIM_GEOMETRY_COMMANDS_H

#include <span>

#include "sim_host.h"

namespace velsim {

std::span<const CommandEntry> geometryCommands();

} // namespace velsim

#endif
