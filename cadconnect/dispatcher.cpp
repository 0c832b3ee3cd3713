// dispatcher.cpp --
//
//	The CAD import dispatcher: it finds the CAD system of the command word
//	in the command table, lets that system's parser fill the import request
//	and its launcher run the translator, then, when the translator wrote a
//	new result, makes the host read it, switches it to PREP7 and, outside
//	batch mode, plots what came in. Everything it does to the model it does
//	by host command lines.

#include "dispatcher.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "batch_file.h"
#include "command_fields.h"
#include "host_output.h"
#include "launchers.h"
#include "platform.h"
#include "request_parsers.h"
#include "velkor_api.h"

namespace vcn {

namespace {

struct CadCommand {
    const char *word;
    const char *alternate;            // null when there is none
    int cadCode;
    int (*parse)(ImportRequest &request);
    int (*launch)(ImportRequest &request, int batchMode);
};

// The launchers that are not told the batch mode ignore it here.
const CadCommand kCommandTable[] = {
    {"PROEIN", "DPRO", kCadProEngineer, VcnProSetup,
     [](ImportRequest &request, int) { return VcnProLaunch(request); }},
    {"PARAIN", "DPARA", kCadParasolid, VcnParaSetup, VcnParaLaunch},
    {"UGIN", nullptr, kCadNx, VcnUGSetup,
     [](ImportRequest &request, int) { return VcnUGLaunch(request); }},
    {"SATIN", "DSAT", kCadAcis, VcnSatSetup, VcnSatLaunch},
    {"CATIAIN", "DCATIA", kCadCatiaV4, VcnCatiaSetup, VcnCatiaLaunch},
    {"CAT5IN", "DCAT5", kCadCatiaV5, VcnCatiaSetup, VcnCatia5Launch},
    {"IDEASIN", "DIDEAS", kCadIdeas, VcnIdeasSetup,
     [](ImportRequest &request, int) { return VcnIdeasLaunch(request); }},
};

// findCommand --
//   The table entry of a command word or its alternate, null when none.
const CadCommand *findCommand(const std::string &word)
{
    for (const CadCommand &command : kCommandTable) {
        if (word == command.word) return &command;
        if (command.alternate != nullptr && word == command.alternate) return &command;
    }
    return nullptr;
}

// queryValue --
//   The number the host reports for a query item (its text is not read).
double queryValue(const char *item)
{
    double number = 0.0;
    char text[33];
    std::memset(text, ' ', 32);
    text[32] = '\0';
    int kind = 0;
    cVelGetValue(item, &number, text, &kind);
    return number;
}

// queryBatchMode --
//   1 when the host runs in batch mode (RDINQR(10) reads 0 then), else 0.
//   Defines the host parameter _ZRD.
int queryBatchMode()
{
    cVelSendCommand("/NOPR");
    cVelSendCommand(")_ZRD=RDINQR(10)");
    cVelSendCommand("/GO");
    return queryValue("PARM,_ZRD,VALUE") == 0.0 ? 1 : 0;
}

// commandWord --
//   The characters after "~" up to the first comma, in upper case; empty
//   when the text does not start with "~" and a word.
std::string commandWord(const char *text)
{
    if (text[0] != '~' || text[1] == '\0' || text[1] == ',') return "";
    const char *comma = std::strchr(text + 1, ',');
    size_t length = comma ? static_cast<size_t>(comma - (text + 1)) : std::strlen(text + 1);
    return upperCase(std::string(text + 1, length));
}

// anyGeometry --
//   True when the highest keypoint, line, area and volume numbers add up
//   to more than 0.
bool anyGeometry()
{
    static const char *const items[] = {"KP,,NUM,MAX", "LINE,,NUM,MAX", "AREA,,NUM,MAX",
                                        "VOLU,,NUM,MAX"};
    long long sum = 0;
    for (const char *item : items) sum += platform::truncatedInt(queryValue(item));
    return sum > 0;
}

// geometryPresent --
//   True when the host database already holds geometry of the kind the
//   result file would add to. The HGF query is echoed to the host output.
bool geometryPresent(int fileType)
{
    if (fileType == kFileHgf) {
        const char *item = "COMMON,,IGES_TOL,,INT,5";
        cVel_printf("QUERY = %s\n", item);
        return platform::truncatedInt(queryValue(item)) > 0;
    }
    if (fileType == kFileAaa) return anyGeometry();
    return false;
}

// echoConnOutput --
//   Copies conn.out, where the translators' console output went in batch
//   mode, into the host output and deletes it; nothing when it is missing.
void echoConnOutput()
{
    std::FILE *in = std::fopen("conn.out", "r");
    if (in == nullptr) return;
    char piece[255];
    while (std::fgets(piece, sizeof piece, in) != nullptr) cVel_printf("%s", piece);
    std::fclose(in);
    platform::removeFile("conn.out");
}

// echoesConnOutput --
//   True for the systems whose translator writes conn.out in batch mode.
bool echoesConnOutput(int cadCode)
{
    return cadCode == kCadAcis || cadCode == kCadParasolid || cadCode == kCadCatiaV4 ||
           cadCode == kCadCatiaV5;
}

// nxFoundNothing --
//   True, after deleting it and warning, when the NX translator left
//   velconug.err: nothing matched the entity selection, which ends the
//   import.
bool nxFoundNothing()
{
    if (!platform::fileExists("velconug.err")) return false;
    platform::removeFile("velconug.err");
    writeLine("");
    writeLine("*** WARNING: No entity to process;");
    writeLine("             You may want to select other geometry type.");
    return true;
}

// resultFile --
//   The file the translator writes and the host reads back; empty for the
//   GEOM result, which is not read back.
std::string resultFile(const ImportRequest &request)
{
    if (request.fileType == kFileGeom) return "";
    std::string file = request.partName + (request.fileType == kFileHgf ? ".hgf" : ".aaa");
    // The I-DEAS script writes into the model's directory.
    return request.cadCode == kCadIdeas ? request.directory + file : file;
}

// translationFailed --
//   True, after a level-3 host error that names the translator, its exit
//   status and what it did, when the result file is missing, empty or as
//   it was `before`: the translator failed whatever it returned, and
//   nothing is read back.
bool translationFailed(const std::string &file, const platform::FileState &before)
{
    platform::FileState after = platform::fileState(file);
    std::string outcome;
    if (!after.present) {
        outcome = "did not write " + file;
    } else if (after.size == 0) {
        outcome = "wrote an empty " + file;
    } else if (after == before) {
        outcome = "left " + file + " as it was";
    } else {
        return false;
    }
    const TranslatorRun &run = lastTranslatorRun();
    refuse("The translation failed: " + run.translator + " (" +
           platform::runStatusText(run.status) + ") " + outcome);
    return true;
}

void sendCommand(const std::string &line) { cVelSendCommand(line.c_str()); }

// readHgf --
//   Makes the host read the HGF result and leave its processor.
void readHgf(const ImportRequest &request)
{
    trace("VelkorConnectCad: Input .hgf file to VELKOR database ... ");
    if (request.cadCode == kCadIdeas) {
        sendCommand(formatText(")/INPUT,'%s',hgf,%s", request.partName.c_str(),
                           request.directory.c_str()));
    } else {
        sendCommand(formatText(")/INPUT,'%s',hgf", request.partName.c_str()));
    }
    sendCommand(")FINISH");
}

// readAaa --
//   Makes the host read the AAA result in AUX15, through an auxiliary
//   input file that is deleted afterwards. Returns 0, or 1 after a host
//   error when that file cannot be written.
int readAaa(const ImportRequest &request)
{
    trace("VelkorConnectCad: Input .aaa file to ZEV database... ");
    std::string auxiliary = request.partName + ".aux";
    std::string text = "/AUX15\n";
    if (request.cadCode == kCadAcis || request.cadCode == kCadParasolid) {
        text += formatText("XHGF,'%s.aaa',-flavor_%s\n", request.partName.c_str(),
                           request.cadCode == kCadAcis ? "ACIS" : "Parasolid");
    } else {
        text += formatText("XHGF,%s.aaa\n", request.partName.c_str());
    }
    text += "/INP\n";
    // A link of that name is replaced, not written through.
    if (platform::writeNewFile(auxiliary, text) != platform::NewFile::written)
        return refuse(formatText("Unable to write the file %s", auxiliary.c_str()));
    sendCommand(formatText(")/INP,'%s',aux", request.partName.c_str()));
    platform::removeFile(auxiliary);
    sendCommand(")FINISH");
    return 0;
}

} // namespace

const char *plotCommand(const ImportRequest &request)
{
    if (request.cadCode == kCadNx) {
        if (request.entities == "SOLIDS") return ")VPLOT";
        if (request.entities == "SURFACES") return ")APLOT";
        return ")LPLOT";
    }
    if (request.cadCode == kCadProEngineer || request.cadCode == kCadIdeas) return ")APLOT";
    return request.entities == "WIRE" ? ")LPLOT" : ")APLOT";
}

int connectCad(const char *commandText)
{
    if (commandText == nullptr) commandText = "";
    if (debugEnabled()) {
        trace("VelkorConnectCad: BEGIN ... ");
        writeLine(formatText("cadinfo: %s", commandText));
        writeLine("");
    }

    int batchMode = queryBatchMode();
    std::string word = commandWord(commandText);
    if (splitCommandFields(commandText) != 0) return 1;

    const CadCommand *command = findCommand(word);
    if (command == nullptr) return refuse(formatText("The command %s is not valid", word.c_str()));
    ImportRequest &request = importRequest();
    request.cadCode = command->cadCode;
    if (command->parse(request) > 0) return 1;

    if (geometryPresent(request.fileType)) {
        cVelSendErrorMessage(3, "Current geometry must be cleared (/CLEAR) before importing");
        return 1;
    }

    trace(formatText("VelkorConnectCad: Create the system command  ... %d ", request.cadCode));
    std::string resultName = resultFile(request);
    platform::FileState before = platform::fileState(resultName);
    forgetTranslatorRun();
    int result = command->launch(request, batchMode);
    if (batchMode == 1 && echoesConnOutput(request.cadCode)) echoConnOutput();
    if (result > 0) return 1;

    trace("VelkorConnectCad: special handling ... ");
    if (request.cadCode == kCadNx && nxFoundNothing()) return 1;
    if (!resultName.empty() && translationFailed(resultName, before)) return 1;

    if (request.fileType == kFileHgf) {
        readHgf(request);
    } else if (request.fileType == kFileAaa) {
        if (readAaa(request) != 0) return 1;
    }

    trace("VelkorConnectCad: Users want to be in PREP7 ... ");
    sendCommand(")/PREP7");
    if (batchMode == 0) {
        sendCommand(")/VIEW,,1,2,3");
        sendCommand(plotCommand(request));
    }

    clearCommandFields();
    share_error(1002, 0);
    trace(formatText("VelkorConnectCad: DONE ... %d", result));
    return result;
}

} // namespace vcn
