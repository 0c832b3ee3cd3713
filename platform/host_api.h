// host_api.h --
//
//	How a plug-in finds the host's functions where the system's dynamic
//	linker does not bind them. On Windows a DLL that imported them would
//	name one executable, and no other program could load it; there each
//	plug-in carries a stub per host function instead, and fills the stubs'
//	slots when it is loaded, from the program that loads it. Elsewhere the
//	dynamic linker binds the host functions and nothing here is used.

#ifndef VELKOR_HOST_API_LOOKUP_H
#define VELKOR_HOST_API_LOOKUP_H

namespace platform {

// resolveHostFunctions --
//   Looks up each of the `count` host functions `names` in the loading
//   process: the main program's export table first, then every other loaded
//   module's. Stores each address in `slots` (null when none exports it) and
//   remembers which were missing for hostApiMissing. Called once, as the
//   plug-in is loaded; never fails the load. Returns true.
bool resolveHostFunctions(const char *const names[], void *slots[], int count);

// noteMissingHostFunction --
//   Records, for hostApiMissing, that no module of the process exports the
//   host function `name` (which must stay valid); used by the look-up.
void noteMissingHostFunction(const char *name);

// hostApiMissing --
//   False when every host function was found (or the host functions were
//   bound by the linker). Otherwise reports that `command` cannot run and
//   which functions the loading program lacks, on standard error and, where
//   the program has it, as a host error; the entry point must then return
//   its failure without calling the host.
bool hostApiMissing(const char *command);

} // namespace platform

#endif
