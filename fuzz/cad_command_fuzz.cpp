// cad_command_fuzz.cpp --
//
//	Fuzz target of the CAD import command's parsing: the input is the
//	command text; it is split into its fields and every CAD system's
//	parser reads them, then the request goes through the checks the
//	dispatcher makes before anything is launched. Nothing is launched.

#include <cstdint>
#include <string>

#include "batch_file.h"
#include "command_fields.h"
#include "dispatcher.h"
#include "fuzz_support.h"
#include "import_request.h"
#include "recording_backend.h"
#include "request_parsers.h"

namespace {

struct Parser {
    int cadCode;
    int (*parse)(vcn::ImportRequest &request);
};

const Parser kParsers[] = {
    {vcn::kCadProEngineer, vcn::VcnProSetup}, {vcn::kCadParasolid, vcn::VcnParaSetup},
    {vcn::kCadNx, vcn::VcnUGSetup},           {vcn::kCadAcis, vcn::VcnSatSetup},
    {vcn::kCadCatiaV4, vcn::VcnCatiaSetup},   {vcn::kCadCatiaV5, vcn::VcnCatiaSetup},
    {vcn::kCadIdeas, vcn::VcnIdeasSetup},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    velfuzz::enterScratchDirectory();
    velhost::RecordingBackend host;
    std::string command = velfuzz::cString(data, size);
    if (vcn::splitCommandFields(command) != 0) return 0;

    for (const Parser &parser : kParsers) {
        vcn::ImportRequest &request = vcn::importRequest();
        request = vcn::ImportRequest{};
        request.cadCode = parser.cadCode;
        if (parser.parse(request) > 0) continue;
        vcn::batchTextIsSafe(request.partName, "part name");
        vcn::batchTextIsSafe(request.partType, "part type");
        vcn::batchTextIsSafe(request.directory, "directory");
        vcn::batchTextIsSafe(request.entities, "entity selection");
        vcn::batchTextIsSafe(request.cadCommand, "start command");
        vcn::plotCommand(request);
    }
    for (std::string field : vcn::commandFields()) {
        std::string copy = field;
        vcn::entitySelection(field, vcn::kCommonEntities);
        vcn::entitySelection(copy, vcn::kNxEntities);
        vcn::integerValue(field);
    }
    vcn::clearCommandFields();
    return 0;
}
