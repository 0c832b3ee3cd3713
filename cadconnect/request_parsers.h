// request_parsers.h --
//
//	The parsers that turn the command fields of one CAD system's import
//	command into the import request. Each empties the request fields it
//	owns, reads fields 1 onward and returns 0 when the request is complete,
//	1 when it is refused (after reporting the reason, or none where the
//	system's command reports none).

#ifndef VCN_REQUEST_PARSERS_H
#define VCN_REQUEST_PARSERS_H

#include <string>

#include "import_request.h"

namespace vcn {

int VcnCatiaSetup(ImportRequest &request);   // CATIA V4 and V5
int VcnSatSetup(ImportRequest &request);     // ACIS
int VcnParaSetup(ImportRequest &request);    // Parasolid
int VcnProSetup(ImportRequest &request);     // Pro/ENGINEER
int VcnIdeasSetup(ImportRequest &request);   // I-DEAS
int VcnUGSetup(ImportRequest &request);      // NX

// The entity selections of an entity field; the field itself is turned to
// upper case where it lies. The common rule serves CATIA, ACIS and
// Parasolid; NX numbers the selections its own way.
std::string commonEntityRule(std::string &field);
std::string nxEntityRule(std::string &field);

} // namespace vcn

#endif
