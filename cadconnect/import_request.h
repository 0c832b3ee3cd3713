// import_request.h --
//
//	The state the CAD connection keeps from command to command: the ten
//	fields of the current import command and the one import request that
//	a system's parser fills and its launcher reads. Both live in static
//	storage of the library, as the host loads it once and calls it on one
//	thread.

#ifndef VCN_IMPORT_REQUEST_H
#define VCN_IMPORT_REQUEST_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vcn {

// CAD system codes, the only values cadCode takes.
enum CadCode : int32_t {
    kCadProEngineer = 82,
    kCadNx = 86,
    kCadAcis = 91,
    kCadParasolid = 94,
    kCadCatiaV4 = 95,
    kCadIdeas = 96,
    kCadCatiaV5 = 231,
};

// Result file kinds.
enum FileType : int32_t { kFileHgf = 0, kFileAaa = 1, kFileGeom = 2 };

// Longest texts each slot holds; longer input is refused, never cut.
constexpr size_t kFieldCount = 10;
constexpr size_t kMaxFieldLength = 259;
constexpr size_t kMaxCommandLength = 655;
constexpr size_t kMaxPartNameLength = 247;
constexpr size_t kMaxPartTypeLength = 31;
constexpr size_t kMaxDirectoryLength = 259;
constexpr size_t kMaxCadCommandLength = 79;
constexpr size_t kMaxLayerTextLength = 79;

struct ImportRequest {
    int32_t cadCode = 0;
    std::string partName;      // without extension
    std::string partType;      // the CAD file's extension, without the dot
    std::string directory;     // Pro/ENGINEER and I-DEAS: with a trailing '\'
    int32_t option6 = 0;       // BLANK, NOCL, SCALE or assembly
    int32_t option7 = 0;       // NOAN, or the Parasolid unit code 0 to 3
    int32_t layerFirst = 0;    // NX: 0 = all layers
    int32_t layerLast = 0;     // NX: 0 = the single layer layerFirst
    std::string entities;      // "ALL", "WIRE", "SURFACES" or "SOLIDS"
    std::string cadCommand;    // Pro/ENGINEER start command, or I-DEAS directory
    int32_t fileType = kFileHgf;
};

// Field 0 is the command word with its tilde, fields 1 to 9 the arguments.
using CommandFields = std::array<std::string, kFieldCount>;

// commandFields, importRequest --
//   The library's one set of command fields and its one import request,
//   which every import command overwrites.
CommandFields &commandFields();
ImportRequest &importRequest();

} // namespace vcn

#endif
