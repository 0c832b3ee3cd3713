// launchers.h --
//
//	The launchers: each starts one CAD system's translator (or the CAD
//	system itself) through a batch file on the import request.

#ifndef VCN_LAUNCHERS_H
#define VCN_LAUNCHERS_H

#include "import_request.h"

namespace vcn {

// VcnCatiaLaunch, VcnCatia5Launch, VcnSatLaunch, VcnParaLaunch --
//   Find the CATIA V4, CATIA V5, ACIS or Parasolid translator, write the
//   banner and run the translator through its batch file, waiting for it;
//   in batch mode (batchMode 1) its console output goes to conn.out.
//   Return 0 after the batch file has run, 1 when the launch was refused,
//   having written the reasons to the host output.
int VcnCatiaLaunch(ImportRequest &request, int batchMode);
int VcnCatia5Launch(ImportRequest &request, int batchMode);
int VcnSatLaunch(ImportRequest &request, int batchMode);
int VcnParaLaunch(ImportRequest &request, int batchMode);

// VcnProLaunch, VcnIdeasLaunch, VcnUGLaunch --
//   Run Pro/ENGINEER, the I-DEAS command script or the NX translator
//   through its batch file and wait for it. Return 0 after the batch file
//   has run (I-DEAS: and the script exported the model), 1 when the launch
//   was refused, having written the reasons to the host output. The NX
//   launcher trims the request's directory, writes its banner and, under
//   DEBUG, keeps its batch file.
int VcnProLaunch(ImportRequest &request);
int VcnIdeasLaunch(ImportRequest &request);
int VcnUGLaunch(ImportRequest &request);

} // namespace vcn

#endif
