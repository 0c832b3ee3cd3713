// dispatcher.h -- the CAD import command, from its text to the plot.

#ifndef VCN_DISPATCHER_H
#define VCN_DISPATCHER_H

#include "import_request.h"

namespace vcn {

// connectCad --
//   Runs one CAD import command (the whole tilde command as typed): batch
//   mode, fields, request, clear check, launch, read-back, PREP7, view and
//   plot, all through host commands. Returns 0 when the import ran
//   through, 1 when it stopped after the reason was reported.
int connectCad(const char *commandText);

// plotCommand --
//   The host command that plots what the request imported.
const char *plotCommand(const ImportRequest &request);

} // namespace vcn

#endif
