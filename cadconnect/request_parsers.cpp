// request_parsers.cpp --
//
//	The six import request parsers. They differ in which field means what,
//	in their defaults and in which missing field they report; the users see
//	those differences, so each parser follows its own command's grammar.

#include "request_parsers.h"

#include <cstdio>

#include "command_fields.h"
#include "host_output.h"
#include "platform.h"

namespace vcn {

namespace {

const std::string &field(size_t n) { return commandFields()[n]; }

// Copies a command field into a request slot of limited length; a longer
// field is refused rather than cut, as a cut name would name another file.
bool takeField(size_t n, std::string &slot, size_t limit, const char *what)
{
    if (field(n).size() > limit) {
        refuse(formatText("The %s may hold at most %zu characters", what, limit));
        return false;
    }
    slot = field(n);
    return true;
}

// Field 3, or the working directory when it is empty.
bool takeDirectoryOrWorking(std::string &directory)
{
    if (!takeField(3, directory, maxDirectoryLength, "directory")) return false;
    if (!directory.empty()) return true;
    if (!platform::currentDirectory(directory)) {
        refuse("The working directory cannot be determined");
        return false;
    }
    if (directory.size() > maxDirectoryLength) {
        refuse(formatText("The directory may hold at most %zu characters", maxDirectoryLength));
        return false;
    }
    return true;
}

// A directory the CAD system expects with its separator: stored, shown in
// the banner, then given its trailing '\'.
bool takeSeparatedDirectory(std::string &directory)
{
    if (!takeField(3, directory, maxDirectoryLength - 1, "directory")) return false;
    if (directory.empty()) return true;
    writeLine(formatText("     Path:              %s", directory.c_str()));
    directory += "\\";
    return true;
}

// CATIA and ACIS are one procedure apart from the default part type.
int spatialSetup(ImportRequest &request, const char *defaultType)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.entities.clear();
    request.fileType = fileHgf;
    request.option6 = 0;
    request.option7 = 0;

    if (!takeField(1, request.partName, maxPartNameLength, "part name")) return 1;
    if (request.partName.empty()) return 1;
    if (!takeField(2, request.partType, maxPartTypeLength, "part type")) return 1;
    if (request.partType.empty()) request.partType = defaultType;
    if (!takeDirectoryOrWorking(request.directory)) return 1;
    request.entities = commonEntityRule(commandFields()[4]);
    request.fileType = isSetNonZero(field(5)) ? fileAaa : fileHgf;
    request.option6 = isSetNonZero(field(6));
    request.option7 = isSetNonZero(field(7));
    return 0;
}

// The Parasolid unit word, by its first two characters as typed.
int parasolidUnitCode(const std::string &word)
{
    static const char *const units[] = {"MT", "CM", "MM", "IN"};
    for (int code = 0; code < 4; ++code)
        if (startsWith(word, units[code])) return code;
    return 0;
}

// The NX layer number of a layer text, held to 1 .. 256.
int layerNumber(const std::string &text)
{
    int value = integerValue(text);
    return value < 1 ? 1 : value > 256 ? 256 : value;
}

} // namespace

std::string commonEntityRule(std::string &entityField)
{
    entityField = upperCase(entityField);
    if (entityField.empty()) return "SOLIDS";
    if (startsWith(entityField, "ALL")) return "ALL";
    if (startsWith(entityField, "WIRE")) return "WIRE";
    if (startsWith(entityField, "SURF")) return "SURFACES";
    if (startsWith(entityField, "SOL")) return "SOLIDS";
    switch (integerValue(entityField)) {
    case 0: return "ALL";
    case 1: return "WIRE";
    case 2: return "SURFACES";
    default: return "SOLIDS";
    }
}

std::string nxEntityRule(std::string &entityField)
{
    entityField = upperCase(entityField);
    if (entityField.empty()) return "SOLIDS";
    if (startsWith(entityField, "ALL")) return "ALL";
    if (startsWith(entityField, "WIR")) return "WIRE";
    if (startsWith(entityField, "SUR")) return "SURFACES";
    if (startsWith(entityField, "SOL")) return "SOLIDS";
    switch (integerValue(entityField)) {
    case 1: return "SURFACES";
    case 2: return "WIRE";
    case 3: return "ALL";
    default: return "SOLIDS";
    }
}

int VcnCatiaSetup(ImportRequest &request) { return spatialSetup(request, "CATpart"); }

int VcnSatSetup(ImportRequest &request) { return spatialSetup(request, "sat"); }

int VcnParaSetup(ImportRequest &request)
{
    request.partName.clear();
    request.entities.clear();
    request.partType.clear();
    request.directory.clear();
    request.fileType = fileHgf;
    request.option6 = 0;
    request.option7 = 0;

    if (!takeField(1, request.partName, maxPartNameLength, "part name")) return 1;
    if (request.partName.empty()) return 1;

    // The part type is whichever Parasolid text file exists, "x_t" first.
    if (!takeDirectoryOrWorking(request.directory)) return 1;
    std::string base = request.directory + "\\" + request.partName;
    if (platform::fileExists(base + ".x_t")) {
        request.partType = "x_t";
    } else if (platform::fileExists(base + ".xmt_txt")) {
        request.partType = "xmt_txt";
    } else {
        // Going on would run the translator on no file and end in the
        // host's failure to read a result: stop here instead.
        return refuse(formatText("The Parasolid part %s.x_t or %s.xmt_txt was not found",
                                 base.c_str(), base.c_str()));
    }

    request.entities = commonEntityRule(commandFields()[4]);
    request.fileType = isSetNonZero(field(5)) ? fileAaa : fileHgf;
    request.option6 = isSetNonZero(field(6));
    request.option7 = parasolidUnitCode(field(7));
    return 0;
}

int VcnProSetup(ImportRequest &request)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();

    if (!takeField(1, request.partName, maxPartNameLength, "part name")) return 1;
    if (request.partName.empty()) return refuse("The file not found");
    if (!takeField(2, request.partType, maxPartTypeLength, "part type")) return 1;
    if (request.partType.empty()) request.partType = "prt";
    writeLine("");
    writeLine("  VELKOR Connection for Pro/ENGINEER ");
    writeLine("");
    writeLine(formatText("     Pro Part:          %s.%s", request.partName.c_str(),
                         request.partType.c_str()));

    if (!takeSeparatedDirectory(request.directory)) return 1;

    if (!takeField(4, request.cadCommand, maxCadCommandLength, "start command")) return 1;
    if (request.cadCommand.empty()) {
        std::string command;
        if (!platform::getEnv("PROE_START_CMD182", command)) command = "parametric1";
        if (command.size() > maxCadCommandLength)
            return refuse(formatText("The start command may hold at most %zu characters",
                                     maxCadCommandLength));
        request.cadCommand = command;
    }
    writeLine(formatText("     Pro/E Command:     %s", request.cadCommand.c_str()));

    switch (integerValue(field(5))) {
    case 1:
        request.fileType = fileAaa;
        writeLine("     File Type:         AAA");
        break;
    case 2:
        request.fileType = fileGeom;
        writeLine("     File Type:         GEOM");
        break;
    default:
        request.fileType = fileHgf;
        writeLine("     File Type:         HGF");
        break;
    }

    request.option6 = 0;
    if (!field(6).empty()) {
        request.option6 = integerValue(field(6)) != 0;
        writeLine(request.option6 ? "     Model Type:        Assembly"
                                  : "     Model Type:        Part");
        writeLine("");
    }
    return 0;
}

int VcnIdeasSetup(ImportRequest &request)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();
    request.fileType = fileHgf;  // an I-DEAS import always reads an HGF file

    if (!takeField(1, request.partName, maxPartNameLength, "model name")) return 1;
    if (request.partName.empty()) return refuse("The file not found");
    request.partType = "mf1";
    writeLine("");
    writeLine("  VELKOR Connection for Ideas ");
    writeLine("");
    writeLine(formatText("     Ideas Model:          %s.%s", request.partName.c_str(),
                         request.partType.c_str()));

    if (!takeSeparatedDirectory(request.directory)) return 1;

    if (!takeField(4, request.cadCommand, maxCadCommandLength, "Ideas directory")) return 1;
    if (request.cadCommand.empty()) return refuse("Ideas Directory not specified");
    writeLine(formatText("     Ideas Command:     %s", request.cadCommand.c_str()));
    writeLine("     File Type:         HGF");
    return 0;
}

int VcnUGSetup(ImportRequest &request)
{
    request.partName.clear();
    request.directory.clear();
    request.partType.clear();
    request.entities.clear();
    request.layerFirst = 0;
    request.layerLast = 0;

    if (!takeField(1, request.partName, maxPartNameLength, "part name")) return 1;
    if (request.partName.empty()) return 1;
    request.partType = "prt";  // NX parts are always .prt, whatever field 2 says
    if (!takeField(3, request.directory, maxDirectoryLength, "directory")) return 1;
    request.entities = nxEntityRule(commandFields()[4]);

    const std::string &layers = field(5);
    if (!layers.empty()) {
        if (layers.size() > maxLayerTextLength)
            return refuse(formatText("The layer range may hold at most %zu characters",
                                     maxLayerTextLength));
        size_t dash = layers.find('-');
        request.layerFirst = layerNumber(layers.substr(0, dash));
        if (dash != std::string::npos) {
            int last = integerValue(layers.substr(dash + 1));
            if (last < 1 || last > 256) last = 256;
            request.layerLast = last < request.layerFirst ? request.layerFirst : last;
        }
    }
    request.fileType = isSetNonZero(field(6)) ? fileAaa : fileHgf;

    if (debugEnabled()) {
        std::printf("in VcnUGSetup, part name: %s\n", request.partName.c_str());
        std::printf("in VcnUGSetup, ptype    : %s\n", request.partType.c_str());
        std::printf("in VcnUGSetup, path     : %s\n", request.directory.c_str());
        std::printf("in VcnUGSetup, cad type : %s\n", request.entities.c_str());
        std::printf("in VcnUGSetup, layer1   : %d\n", request.layerFirst);
        std::printf("in VcnUGSetup, layer2   : %d\n", request.layerLast);
        std::printf("in VcnUGSetup, neutFile : %d\n", request.fileType);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace vcn
