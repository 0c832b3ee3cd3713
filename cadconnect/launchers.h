// launchers.h --
//
//	The launchers: each starts one CAD system's translator (or the CAD
//	system itself) through a batch file on the import request and waits for
//	it. Each returns 0 after the batch file has run, 1 when the launch was
//	refused, having written its reasons to the host output.

#ifndef VCN_LAUNCHERS_H
#define VCN_LAUNCHERS_H

#include "import_request.h"

namespace vcn {

int VcnCatiaLaunch(ImportRequest &request, int batchMode);
int VcnCatia5Launch(ImportRequest &request, int batchMode);
int VcnSatLaunch(ImportRequest &request, int batchMode);
int VcnParaLaunch(ImportRequest &request, int batchMode);

int VcnProLaunch(ImportRequest &request);
int VcnIdeasLaunch(ImportRequest &request);
int VcnUGLaunch(ImportRequest &request);

} // namespace vcn

#endif
