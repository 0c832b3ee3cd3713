// cifin_command.cpp --
//
//	~CIFIN: checks the processor, parses the fields, records the options
//	as host parameters, reads the CIF file, builds and writes the neutral
//	geometry file, makes the host read it and records the layer areas.

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "cif_commands.h"
#include "cif_reader.h"
#include "geometry_build.h"
#include "host_requests.h"
#include "import_state.h"
#include "neutral_writer.h"
#include "platform.h"
#include "velkor_api.h"

namespace cifimport {

namespace {

struct CifinRequest {
    std::string path;
    double scaleFactor = 1.0;
    double layerOffset = 1000.0;
    int verbosity = 0;
};

struct CifinRun {
    std::string path;
    std::string outputName;   // "%s.hgf"
    std::string logName;      // "%s_hgf.out"
    NeutralFile output;
    std::FILE *cif = nullptr;
};

double fieldNumber(const std::string &field, double absent)
{
    return field.empty() ? absent : evaluateNumber(field);
}

// The fields after the command word, as a refusal names them.
constexpr const char *kCifinFields[] = {"File Name", "Extension", "Directory",
                                        "Scale Factor", "Layer Offset", "Verbosity"};

// The host reads command lines of at most 640 characters. The longest
// one that holds the base name is the neutral file's
// "/out,<base>_hgf.out,,,append"; a longer base name would have the host
// write to, or read, a file of another name.
constexpr size_t kHostCommandLimit = 640;
constexpr size_t kBaseNameLimit = kHostCommandLimit - std::string_view("/out,_hgf.out,,,append").size();

// baseName --
//   The part of the path after its last '\', up to its first '.'.
std::string baseName(const std::string &path)
{
    size_t slash = path.find_last_of('\\');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.substr(0, base.find('.'));
}

// parseCifinArguments --
//   parseCifinArguments: the fields after the command word. False after a
//   level-3 error, with nothing sent to the host but the evaluations of
//   percent expressions.
bool parseCifinArguments(const char *commandText, CifinRequest &request)
{
    std::string copy;
    if (!prepareCommandCopy("~CIFIN", commandText, true, false, copy)) return false;
    std::vector<std::string> pieces = splitCommandPieces(copy);
    std::string fields[6];
    for (size_t i = 0; i < 6 && i + 1 < pieces.size(); ++i) {
        if (!expandPercent(trimBlanks(pieces[i + 1]), FieldLabel{"~CIFIN", kCifinFields[i]}, fields[i]))
            return false;
    }
    const std::string &name = fields[0], &extension = fields[1];
    std::string directory = fields[2];

    if (pieces.size() < 2 || name.empty()) {
        sendError("No filename or Invalid File Name Specified for ~cinp Command");
        return false;
    }
    if (!directory.empty()) {
        if (directory.back() == '\\' || directory.back() == '/') directory.pop_back();
        request.path = directory + "\\" + name;
    } else {
        request.path = name;
    }
    if (!extension.empty()) request.path += "." + extension;
    if (baseName(request.path).size() > kBaseNameLimit) {
        sendError(formatText("Base Name of the Output Files Longer Than %zu Characters, Too Long for the "
                             "Host's Command Lines, ~CIFIN Command Ignored",
                             kBaseNameLimit)
                      .c_str());
        return false;
    }

    request.scaleFactor = fieldNumber(fields[3], 1.0);
    request.layerOffset = fieldNumber(fields[4], 1000.0);
    request.verbosity = truncatedInt(fieldNumber(fields[5], 0.0));
    return true;
}

// setCifOption --
//   setCifOption: the assignment, quietly.
void setCifOption(const std::string &assignment)
{
    sendCommand("/nopr");
    cVelSendCommand(assignment.c_str());
    sendCommand("/go");
}

// readCifOptions --
//   readCifOptions: the host's parameters decide the run's options.
void readCifOptions(ImportOptions &options)
{
    double scale = evaluateNumber("_cifsf");
    double offset = evaluateNumber("_cifthk");
    double verbosity = evaluateNumber("_cifverb");
    options.scaleFactor = scale < 1e-20 ? 1.0 : scale;
    options.layerOffset = offset < 1e-20 ? 1000.0 : offset;
    options.verbosity = verbosity < 1e-20 ? 0 : truncatedInt(verbosity);
    cVel_printf("\n\n");
    cVel_printf("~CIFIN Options:\n");
    cVel_printf("   User Scale Factor:\t%16g\n", options.scaleFactor);
    cVel_printf("   User Layer Offset:   %16g\n", options.layerOffset);
    cVel_printf(options.verbosity != 0 ? "    Import Verbosity:  ON\n" : "    Import Verbosity:  OFF\n");
}

// prepareCifRun --
//   prepareCifRun: the refusal of a second import, the file names, the two
//   open files and a fresh import state.
bool prepareCifRun(CifinRun &run)
{
    if (evaluateNumber("_cifexists") == 1.0) {
        sendError("Imported CIF Geometry Exists. Can Not Read New Geometry. Append CIF Files");
        return false;
    }
    std::string base = baseName(run.path);
    run.outputName = base + ".hgf";
    run.logName = base + "_hgf.out";

    run.cif = platform::openInputFile(run.path);
    if (run.cif == nullptr) {
        std::string message = "Error in ~CIFIN. Can Not Open CIF File: " + run.path + " ";
        sendError(message.c_str());
        return false;
    }
    if (!run.output.create(run.outputName)) {
        std::fclose(run.cif);
        run.cif = nullptr;
        sendError("Error opening Output File for ~cifin Command");
        return false;
    }
    if (importState().options.verbosity == 0) run.output.text("/out,").text(run.logName).text("\n");
    sendCommand("finish");
    cVel_printf("CIF FILE IMPORT\n\n");
    cVel_printf("   --- Input File: %s\n", run.path.c_str());
    cVel_printf("   --- Output File: %s\n", run.outputName.c_str());
    resetImport();
    return true;
}

// returnToProcessor --
//   The host goes back to the processor the command was issued in (it is
//   at the BEGIN level after "finish").
void returnToProcessor(double route)
{
    int processor = truncatedInt(route);
    if (processor == 17) sendCommand("/prep7");
    if (processor == 65) sendCommand("/aux15");
}

// closeNeutralFile --
//   The file's last lines and its close. A file that could not be written
//   whole is removed and never read, so the host's model, its output and
//   _cifExists stay as they were; false after reporting why.
bool closeNeutralFile(CifinRun &run, double route)
{
    run.output.text("cmsel,all\nfinish\n/go \n/out\n");
    if (run.output.close()) return true;
    sendError(formatText("Error writing Output File %s for ~cifin Command: %s", run.outputName.c_str(),
                         run.output.failure().c_str()).c_str());
    std::remove(run.outputName.c_str());
    returnToProcessor(route);
    return false;
}

// discardNeutralFile --
//   A layout that is refused whole or holds nothing to import: the neutral
//   file is closed unread and removed, and the host goes back to its
//   processor; its model and _cifExists stay as they were.
void discardNeutralFile(CifinRun &run, double route)
{
    run.output.close();
    std::remove(run.outputName.c_str());
    returnToProcessor(route);
}

// finishCifImport --
//   finishCifImport: the host reads the file and returns to its processor.
void finishCifImport(CifinRun &run, double route)
{
    const CifImportState &state = importState();

    sendCommand("/nopr");
    sendCommand("/out,_cinp.tmp");
    sendCommand("finish");
    sendCommand("/prep7");
    sendCommand("numoff,area,%ld\n", state.areaNumber);
    sendCommand("numoff,line,%ld\n", state.lineNumber);
    sendCommand("numoff,kp,%ld\n", state.keypointNumber);
    sendCommand("finish");
    sendCommand("/out");
    sendCommand("/delete,_cinp,tmp");
    cVel_printf("\n\n");
    if (state.options.verbosity != 0) sendCommand("/go");

    cVel_printff("\n\n   --- Reading VELKOR Geometry File: %s\n\n", run.outputName.c_str());
    sendCommand("/inp,%s\n", run.outputName.c_str());
    sendCommand("/pnum,mat,1\n");
    sendCommand("/num,1\n");
    sendCommand("aplot\n");
    sendCommand("_cifExists = 1");
    sendCommand("_cifbad = 0");
    returnToProcessor(route);
    recordLayerAreas();
    sendCommand("cmsel,all");
    sendCommand("/go");
    cVel_printf("\n");
    cVel_printf("   --- Done reading CIF File Geometry\n");
    cVel_printf("\n\n\n");
}

} // namespace

void recordLayerAreas()
{
    int n = truncatedInt(evaluateNumber("_numciflays"));
    sendCommand("cm,_aciftemp2,area");
    sendCommand("asel,u,,,all");
    for (int i = 1; i <= n; ++i) {
        std::string name = evaluateText(formatText("_ciflays(%d)", i));
        sendCommandCut(19, "cmsel,a,a_%s", name.c_str());
    }
    sendCommand("*get,_nma,area,,num,max");
    sendCommand("_cifam=");
    // Without areas the host refuses arrays of no elements.
    if (evaluateNumber("_nma") >= 1.0) {
        for (const char *line : {"*dim,_cifam,,_nma", "*dim,_cifmsk,,_nma", "*vget,_cifmsk(1),area,1,asel",
                                 "*vmask,_cifmsk(1)", "*vget,_cifam(1),area,1,attr,mat"})
            sendCommand("%s", line);
    }
    for (const char *line : {"_nma=", "_cifmsk=", "cmsel,s,_aciftemp2", "cmdele,_aciftemp2"})
        sendCommand("%s", line);
}

int cifin(const char *commandText)
{
    double route = activeRoute();
    if (route != 0.0 && route != 17.0 && route != 65.0) {
        sendError("~CIFIN Only Valid if Issued in BEGIN, PREP7, or AUX15");
        return 1;
    }

    CifinRequest request;
    if (!parseCifinArguments(commandText, request)) return 1;
    setCifOption(formatText("_cifsf = %g", request.scaleFactor));
    setCifOption(formatText("_cifthk = %g", request.layerOffset));
    setCifOption(request.verbosity == 0 ? "_cifverb = 0" : "_cifverb = 1");
    readCifOptions(importState().options);

    CifinRun run;
    run.path = request.path;
    if (!prepareCifRun(run)) return 1;
    readCifFile(run.cif, importState());
    // A file that could not be read to its end holds only part of the
    // layout, which must not be imported as the whole.
    bool readWhole = std::ferror(run.cif) == 0;
    std::fclose(run.cif);
    run.cif = nullptr;
    if (!readWhole) {
        sendError(formatText("Error in ~CIFIN. Can Not Read CIF File: %s ", run.path.c_str()).c_str());
        discardNeutralFile(run, route);
        return 1;
    }
    if (!findLayers()) {
        sendError(formatText("Error in ~CIFIN. Layout of %s Refused, Nothing Imported", run.path.c_str()).c_str());
        discardNeutralFile(run, route);
        return 1;
    }
    bool geometry = buildAndWriteNeutralFile(run.output, run.logName);
    releaseLayout();
    if (!geometry) {
        cVelSendErrorMessage(2, formatText("~CIFIN: no geometry in CIF File %s, nothing imported",
                                           run.path.c_str()).c_str());
        discardNeutralFile(run, route);
        return 1;
    }
    if (!closeNeutralFile(run, route)) return 1;
    finishCifImport(run, route);
    return 0;
}

} // namespace cifimport
