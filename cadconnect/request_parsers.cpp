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
constexpr unsigned kPartNameUses = kInCommandLine | kAsFileName | kInHostCommand;

// takeField --
//   Copies command field `n` into a request slot of limited length,
//   checked for its uses. False after a level-3 host error for a field
//   that is longer (refused rather than cut, as a cut name would name
//   another file) or unfit.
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

// takeDirectoryOrWorking --
//   Takes field 3 as the directory, or the working directory when it is
//   empty. False after a level-3 host error.
bool takeDirectoryOrWorking(std::string &directory)
{
    if (!takeField(3, directory, kMaxDirectoryLength, "directory", kInCommandLine)) return false;
    if (!directory.empty()) return true;
    if (!platform::currentDirectory(directory)) {
        refuse("The working directory cannot be determined");
        return false;
    }
    if (directory.size() > kMaxDirectoryLength) {
        refuse(formatText("The directory may hold at most %zu characters", kMaxDirectoryLength));
        return false;
    }
    return slotIsSafe(directory, "directory", kInCommandLine);
}

// takeDirectoryToSeparate, separateDirectory --
//   A directory the CAD system expects with its separator: taken from
//   field 3 one character short of the limit, and given the separator by
//   separateDirectory once it has written the directory's banner line.
bool takeDirectoryToSeparate(std::string &directory, unsigned uses)
{
    return takeField(3, directory, kMaxDirectoryLength - 1, "directory", uses);
}

void separateDirectory(std::string &directory)
{
    if (directory.empty()) return;
    writeLine(formatText("     Path:              %s", directory.c_str()));
    directory += "\\";
}

// spatialSetup --
//   The CATIA and ACIS parser, which differ only in the default part type.
int spatialSetup(ImportRequest &request, const char *defaultType)
{
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.entities.clear();
    request.fileType = kFileHgf;
    request.option6 = 0;
    request.option7 = 0;

    if (!takeField(1, request.partName, kMaxPartNameLength, "part name", kPartNameUses)) return 1;
    if (request.partName.empty()) return 1;
    if (!takeField(2, request.partType, kMaxPartTypeLength, "part type", kInCommandLine)) return 1;
    if (request.partType.empty()) request.partType = defaultType;
    if (!takeDirectoryOrWorking(request.directory)) return 1;
    request.entities = entitySelection(commandFields()[4], kCommonEntities);
    request.fileType = isSetNonZero(field(5)) ? kFileAaa : kFileHgf;
    request.option6 = isSetNonZero(field(6));
    request.option7 = isSetNonZero(field(7));
    return 0;
}

// parasolidUnitCode --
//   The code 0 to 3 of a Parasolid unit word, by its first two characters
//   as typed; 0 for any other word.
int parasolidUnitCode(const std::string &word)
{
    static const char *const units[] = {"MT", "CM", "MM", "IN"};
    for (int code = 0; code < 4; ++code)
        if (startsWith(word, units[code])) return code;
    return 0;
}

// layerNumber --
//   The NX layer number of a layer text, held to 1 .. 256.
int layerNumber(const std::string &text)
{
    int value = integerValue(text);
    return value < 1 ? 1 : value > 256 ? 256 : value;
}

} // namespace

const EntityRule kCommonEntities = {{"ALL", "WIRE", "SURF", "SOL"},
                                     {"ALL", "WIRE", "SURFACES", "SOLIDS"}};
const EntityRule kNxEntities = {{"ALL", "WIR", "SUR", "SOL"},
                                {"SOLIDS", "SURFACES", "WIRE", "ALL"}};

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
    request.fileType = kFileHgf;
    request.option6 = 0;
    request.option7 = 0;

    if (!takeField(1, request.partName, kMaxPartNameLength, "part name", kPartNameUses)) return 1;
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

    request.entities = entitySelection(commandFields()[4], kCommonEntities);
    request.fileType = isSetNonZero(field(5)) ? kFileAaa : kFileHgf;
    request.option6 = isSetNonZero(field(6));
    request.option7 = parasolidUnitCode(field(7));
    return 0;
}

int VcnProSetup(ImportRequest &request)
{
    // Pro/ENGINEER takes the part name and type as bare words (-FILE:%s
    // -TYPE:%s). Every field is taken and checked before the banner starts.
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();

    if (!takeField(1, request.partName, kMaxPartNameLength, "part name",
                   kPartNameUses | kAsBareWord))
        return 1;
    if (request.partName.empty()) return refuse("The file not found");
    if (!takeField(2, request.partType, kMaxPartTypeLength, "part type",
                   kInCommandLine | kAsBareWord))
        return 1;
    if (request.partType.empty()) request.partType = "prt";
    if (!takeDirectoryToSeparate(request.directory, kInCommandLine)) return 1;
    if (!takeField(4, request.cadCommand, kMaxCadCommandLength, "start command", kInCommandLine))
        return 1;
    if (request.cadCommand.empty()) {
        std::string command;
        if (!platform::getEnv("PROE_START_CMD182", command)) command = "parametric1";
        if (command.size() > kMaxCadCommandLength)
            return refuse(formatText("The start command may hold at most %zu characters",
                                     kMaxCadCommandLength));
        if (!slotIsSafe(command, "start command", kInCommandLine)) return 1;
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
        request.fileType = kFileAaa;
        writeLine("     File Type:         AAA");
        break;
    case 2:
        request.fileType = kFileGeom;
        writeLine("     File Type:         GEOM");
        break;
    default:
        request.fileType = kFileHgf;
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
    // The I-DEAS directory also goes into the host command that reads the
    // result (/INPUT,'model',hgf,directory). Every field is taken and
    // checked before the banner starts; the missing I-DEAS directory is
    // reported after it, as the command always did.
    request.partName.clear();
    request.partType.clear();
    request.directory.clear();
    request.cadCommand.clear();
    request.fileType = kFileHgf;  // an I-DEAS import always reads an HGF file

    if (!takeField(1, request.partName, kMaxPartNameLength, "model name", kPartNameUses)) return 1;
    if (request.partName.empty()) return refuse("The file not found");
    if (!takeDirectoryToSeparate(request.directory, kInCommandLine | kInHostCommand)) return 1;
    if (!takeField(4, request.cadCommand, kMaxCadCommandLength, "Ideas directory", kInCommandLine))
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
    if (!takeField(1, request.partName, kMaxPartNameLength, "part name",
                   kPartNameUses | kAsBareWord))
        return 1;
    if (request.partName.empty()) return 1;
    request.partType = "prt";  // NX parts are always .prt, whatever field 2 says
    if (!takeField(3, request.directory, kMaxDirectoryLength, "directory", kInCommandLine))
        return 1;
    request.entities = entitySelection(commandFields()[4], kNxEntities);

    const std::string &layers = field(5);
    if (!layers.empty()) {
        if (layers.size() > kMaxLayerTextLength)
            return refuse(formatText("The layer range may hold at most %zu characters",
                                     kMaxLayerTextLength));
        size_t dash = layers.find('-');
        request.layerFirst = layerNumber(layers.substr(0, dash));
        if (dash != std::string::npos) {
            int last = integerValue(layers.substr(dash + 1));
            if (last < 1 || last > 256) last = 256;
            request.layerLast = last < request.layerFirst ? request.layerFirst : last;
        }
    }
    request.fileType = isSetNonZero(field(6)) ? kFileAaa : kFileHgf;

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
