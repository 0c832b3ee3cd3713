// request_parsers.h --
//
//	The parsers that turn the command fields of one CAD system's import
//	command into the import request, and the entity selection they share.

#ifndef VCN_REQUEST_PARSERS_H
#define VCN_REQUEST_PARSERS_H

#include <string>

#include "import_request.h"

namespace vcn {

// VcnCatiaSetup, VcnSatSetup, VcnParaSetup, VcnProSetup, VcnIdeasSetup,
// VcnUGSetup --
//   Empty the request fields the system owns and fill them from command
//   fields 1 onward. Return 0 when the request is complete, 1 when it is
//   refused (after a host error, or silently where the system's command
//   reports nothing). The Pro/ENGINEER and I-DEAS parsers also write the
//   import's banner; the Parasolid one picks the part type by the file
//   that exists.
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
extern const EntityRule kCommonEntities;   // CATIA, ACIS, Parasolid
extern const EntityRule kNxEntities;       // NX numbers and abbreviates its own way

// entitySelection --
//   The entity selection of an entity field by the rule; the field itself
//   is turned to upper case where it lies.
std::string entitySelection(std::string &field, const EntityRule &rule);

} // namespace vcn

#endif
