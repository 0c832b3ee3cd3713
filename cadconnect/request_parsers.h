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

// How an entity field selects "ALL", "WIRE", "SURFACES" or "SOLIDS": the
// prefix that names each (in that order), and the selection of the field
// values 0 to 3; an empty field and any other value select "SOLIDS".
struct EntityRule {
    const char *prefixes[4];
    const char *numbered[4];
};
extern const EntityRule commonEntities;   // CATIA, ACIS, Parasolid
extern const EntityRule nxEntities;       // NX numbers and abbreviates its own way

// The entity selection of an entity field by the rule; the field itself
// is turned to upper case where it lies.
std::string entitySelection(std::string &field, const EntityRule &rule);

} // namespace vcn

#endif
