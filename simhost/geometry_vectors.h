// geometry_vectors.h --
//
//	*vget (geometry items of consecutive entities into a numeric array)
//	and *vmask (the array whose non-zero elements the next *vget fills).

#ifndef VELSIM_GEOMETRY_VECTORS_H
#define VELSIM_GEOMETRY_VECTORS_H

#include <span>

#include "sim_host.h"

namespace velsim {

// vectorCommands --
//   The handlers of *vget and *vmask, for SimHost::addCommands.
std::span<const CommandEntry> vectorCommands();

} // namespace velsim

#endif
