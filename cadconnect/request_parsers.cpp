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
#include "request_checks.h"

namespace vcn {

namespace {

const std::string &field(size_t n) { return commandFields()[n]; }

// The uses of the part name: the base name of the result file, written
// into the batch file and read back by a host command.
constexpr unsigned partNameUses = inCommandLine | asFileName | inHostCommand;

// Copies a command field into a request slot of limited length, checked
// for its uses; a longer field is refused rather than cut, as a cut name
// would name another file.
bool takeField(size_t n, std::string &slot, size_t limit, const char *what, unsigned uses)
{
    if (field(n).size() > limit) {
        refuse(formatText("The %s may hold at most %zu characters", what, limit));
        return false;
    }
    if (!slotIsSafe(field(n), what, uses)) return false;
    slot = field(n);
    return true;
}

// Field 3, or the working directory when it is empty.
bool takeDirectoryOrWorking(std::string &directory)
{
    if (!takeField(3, directory, maxDirectoryLength, "directory", inCommandLine)) return false;
    if (!directory.empty()) return true;
    if (!platform::currentDirectory(directory)) {
        refuse("The working directory cannot be determined");
        return false;
    }
    if (directory.size() > maxDirectoryLength) {
        refuse(formatText("The directory may hold at most %zu characters", maxDirectoryLength));
        return false;
    }
    return slotIsSafe(directory, "directory", inCommandLine);
}

// A directory the CAD system expects with its separator, which
// separateDirectory appends once the banner has shown the directory.
bool takeDirectoryToSeparate(std::string &directory, unsigned uses)
{
    return takeField(3, directory, maxDirectoryLength - 1, "directory", uses);
}

void separateDirectory(std::string &directory)
{
    if (directory.empty()) return;
    writeLine(formatText("     Path:              %s", directory.c_str()));
    directory += "\\";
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

    if (!takeField(1, request.partName, maxPartNameLength, "part name", partNameUses)) return 1;
    if (request.partName.empty()) return 1;
    if (!takeField(2, request.partType, maxPartTypeLength, "part type", inCommandLine)) return 1;
    if (request.partType.empty()) request.partType = defaultType;
    if (!takeDirectoryOrWorking(request.directory)) return 1;
    request.entities = entitySelection(commandFields()[4], commonEntities);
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

const EntityRule commonEntities = {{"ALL", "WIRE", "SURF", "SOL"},
                                    {"ALL", "WIRE", "SURFACES", "SOLIDS"}};
const EntityRule nxEntities = {{"ALL", "WIR", "SUR", "SOL"}, {"SOLIDS", "SURFACES", "WIRE", "ALL"}};

std::string entitySelection(std::string &entityField, const EntityRule &rule)
{
    static const char *const selections[] = {"ALL", "WIRE", "SURFACES", "SOLIDS"};
    entityField = upperCase(entityField);
    if (entityField.empty()) return "SOLIDS";
    for (size_t k = 0; k < 4; ++k)
        if (startsWith(entityField, rule.prefixes[k])) return selections[k];
    int value = integerValue(entityField);
    return value >= 0 && value < 4 ? rule.numbered[value] : "SOLIDS";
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

    if (!takeField(1, request.partName, maxPartNameLength, "part name", partNameUses)) return 1;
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

    request.entities = entitySelection(commandFields()[4], commonEntities);
    request.fileType = isSetNonZero(field(5)) ? fileAaa : fileHgf;
    request.option6 = isSetNonZero(field(6));
    request.option7 = parasolidUnitCode(field(7));
    return 0;
}

// Pro/ENGINEER takes the part name and type as bare words (-FILE:%s
// -TYPE:%s). Every field is taken and checked before the banner starts.
int VcnProSetup(ImportRequest &request)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();

    if (!takeField(1, request.partName, maxPartNameLength, "part name",
                   partNameUses | asBareWord))
        return 1;
    if (request.partName.empty()) return refuse("The file not found");
    if (!takeField(2, request.partType, maxPartTypeLength, "part type",
                   inCommandLine | asBareWord))
        return 1;
    if (request.partType.empty()) request.partType = "prt";
    if (!takeDirectoryToSeparate(request.directory, inCommandLine)) return 1;
    if (!takeField(4, request.cadCommand, maxCadCommandLength, "start command", inCommandLine))
        return 1;
    if (request.cadCommand.empty()) {
        std::string command;
        if (!platform::getEnv("PROE_START_CMD182", command)) command = "parametric1";
        if (command.size() > maxCadCommandLength)
            return refuse(formatText("The start command may hold at most %zu characters",
                                     maxCadCommandLength));
        if (!slotIsSafe(command, "start command", inCommandLine)) return 1;
        request.cadCommand = command;
    }

    writeLine("");
    writeLine("  VELKOR Connection for Pro/ENGINEER ");
    writeLine("");
    writeLine(formatText("     Pro Part:          %s.%s", request.partName.c_str(),
                         request.partType.c_str()));
    separateDirectory(request.directory);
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

// The I-DEAS directory also goes into the host command that reads the
// result (/INPUT,'model',hgf,directory). Every field is taken and checked
// before the banner starts; the missing I-DEAS directory is reported after
// it, as the command always did.
int VcnIdeasSetup(ImportRequest &request)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();
    request.fileType = fileHgf;  // an I-DEAS import always reads an HGF file

    if (!takeField(1, request.partName, maxPartNameLength, "model name", partNameUses)) return 1;
    if (request.partName.empty()) return refuse("The file not found");
    if (!takeDirectoryToSeparate(request.directory, inCommandLine | inHostCommand)) return 1;
    if (!takeField(4, request.cadCommand, maxCadCommandLength, "Ideas directory", inCommandLine))
        return 1;

    request.partType = "mf1";
    writeLine("");
    writeLine("  VELKOR Connection for Ideas ");
    writeLine("");
    writeLine(formatText("     Ideas Model:          %s.%s", request.partName.c_str(),
                         request.partType.c_str()));
    separateDirectory(request.directory);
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

    // The translator takes the part name as a bare word (-f %s).
    if (!takeField(1, request.partName, maxPartNameLength, "part name",
                   partNameUses | asBareWord))
        return 1;
    if (request.partName.empty()) return 1;
    request.partType = "prt";  // NX parts are always .prt, whatever field 2 says
    if (!takeField(3, request.directory, maxDirectoryLength, "directory", inCommandLine)) return 1;
    request.entities = entitySelection(commandFields()[4], nxEntities);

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
