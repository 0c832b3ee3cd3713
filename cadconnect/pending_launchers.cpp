// pending_launchers.cpp -- the launchers of the CAD systems this build of
// the connection cannot start yet. Their commands stop with a host error
// rather than report an import that did not happen.

#include "host_output.h"
#include "launchers.h"

namespace vcn {

int VcnProLaunch(ImportRequest &)
{
    return refuse("The connection for Pro/ENGINEER is not available in this version");
}

int VcnIdeasLaunch(ImportRequest &)
{
    return refuse("The connection for I-DEAS is not available in this version");
}

int VcnUGLaunch(ImportRequest &)
{
    return refuse("The connection for NX is not available in this version");
}

} // namespace vcn
