// nx_launcher.cpp --
//
//	The NX launcher. Before it starts the translator it asks the installed
//	NX for its version by running NX's inspection program and reading the
//	first line it prints; NX before version 9 is refused unless the
//	translator's directory is given explicitly. Then it builds the
//	translator's command line from the request, writes the banner and runs
//	the batch file, whose search path also covers NX.

#include <cstdio>
#include <string>

#include "batch_file.h"
#include "command_fields.h"
#include "host_output.h"
#include "launchers.h"
#include "platform.h"
#include "velkor_api.h"

namespace vcn {

namespace {

const char kProbeFile[] = "velddaug.tmp";
const char kTranslatorName[] = "velconug";
// Longest part of the probe's first line that is considered.
constexpr size_t kMaxProbeLine = 79;

struct NxVersion {
    int version = 0;
    int revision = 0;
};

// writeLabelled --
//   Writes a debug label and its value as one line of host output.
void writeLabelled(const char *label, const std::string &value)
{
    writeoutc(label, 0);
    writeoutc(value.c_str(), 1);
}

// parseVersionLine --
//   Sets `found` from the probe's first line ("NX V7.5.2", "NX 10.0.0.24
//   ..."), with trace lines under `debug`. False after the refusal lines
//   when the line names no version.
bool parseVersionLine(const std::string &line, bool debug, NxVersion &found)
{
    std::string text;
    size_t at = line.find("NX V");
    if (at != std::string::npos) {
        text = line.substr(at + 4);
    } else if ((at = line.find("NX ")) != std::string::npos) {
        text = line.substr(at + 3);
        if (debug) writeLabelled("strPtr: ", text);
    } else {
        writeLine("");
        writeLine("NX version no. not available.");
        return false;
    }
    size_t blank = text.find(' ');
    if (blank != std::string::npos) {
        text.resize(blank);
        if (debug) writeLabelled("strPtr: ", text);
    }
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        if (debug) writeLabelled("token: ", text.substr(dot));
        found.revision = integerValue(text.substr(dot + 1));
        text.resize(dot);
        if (debug) writeLabelled("strPtr: ", text);
    }
    found.version = integerValue(text);
    if (debug) {
        writeLine(formatText("NX Version: %d Revision: %d", found.version, found.revision));
        writeLabelled("dda_exe: ", kTranslatorName);
    }
    return true;
}

// readFirstLine --
//   Sets `line` to the first line of the probe file without its line end,
//   cut to kMaxProbeLine characters; false when the file holds no line.
bool readFirstLine(std::FILE *file, std::string &line)
{
    char buffer[kMaxProbeLine + 1];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr) return false;
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

// probeVersion --
//   Runs NX's inspection program into the probe file, sets `found` from
//   it and deletes the file. Returns 0, or 1 after the refusal lines. An
//   empty probe file leaves `found` as it was.
int probeVersion(const std::string &baseDirectory, bool debug, NxVersion &found)
{
    if (!batchTextIsSafe(baseDirectory, "NX installation directory (UGII_BASE_DIR)")) return 1;
    platform::runCommandLine("\"" + baseDirectory + "\\ugii\\ug_inspect\" > " + kProbeFile);
    std::FILE *file = std::fopen(kProbeFile, "r");
    if (file == nullptr) file = std::fopen(kProbeFile, "r");
    if (file == nullptr) {
        writeLine("");
        writeLine("Failed in opening velddaug.tmp.");
        return 1;
    }
    std::string line;
    bool parsed = true;
    if (readFirstLine(file, line)) {
        if (debug) writeLabelled("strBuf: ", line);
        parsed = parseVersionLine(line, debug, found);
    }
    std::fclose(file);
    platform::removeFile(kProbeFile);
    return parsed ? 0 : 1;
}

// translatorCommand --
//   The translator's path as the command line starts it, and a blank;
//   empty after the refusal lines. Sets `program` to the path itself.
std::string translatorCommand(const NxVersion &found, const std::string &systemName,
                              std::string &program)
{
    std::string directory;
    if (platform::getEnv("VELCONUG_EXE_DIR", directory)) {
        program = directory + "\\" + kTranslatorName;
        return program + " ";
    }
    std::string root;
    if (!platform::getEnv("VELKOR182_DIR", root)) {
        writeLine("");
        writeLine("VELKOR182 is not available.");
        return "";
    }
    if (found.version < 9) {
        writeLine("");
        writeLine(formatText("UG version %d.%d is not supported.", found.version, found.revision));
        return "";
    }
    program = root + "\\vcn\\bin\\ug\\" + systemName + "\\" + kTranslatorName;
    return "\"" + program + "\" ";
}

// translatorArguments --
//   The translator's arguments; the request's directory is left trimmed of
//   trailing blanks and backslashes.
std::string translatorArguments(ImportRequest &request)
{
    std::string &directory = request.directory;
    while (!directory.empty() && directory.back() == ' ') directory.pop_back();
    std::string arguments;
    if (directory.empty()) {
        arguments = formatText("-f %s", request.partName.c_str());
    } else {
        while (!directory.empty() && directory.back() == '\\') directory.pop_back();
        // The translator receives the directory with one trailing separator.
        arguments = "-f " + request.partName + " -d " + quotedArgument(directory + "\\");
    }
    if (!request.entities.empty()) arguments += formatText(" -t %s ", request.entities.c_str());
    if (request.layerFirst != 0)
        arguments += formatText("-l %d-%d ", request.layerFirst,
                                request.layerLast != 0 ? request.layerLast : request.layerFirst);
    if (request.fileType == kFileHgf) arguments += "-n 1";
    return arguments;
}

// entityLabel --
//   The banner's name of the entity selection; unknown ones as they are.
const char *entityLabel(const std::string &entities)
{
    if (startsWith(entities, "ALL")) return "ALL";
    if (startsWith(entities, "WIR")) return "WIREFRAME ONLY";
    if (startsWith(entities, "SUR")) return "SURFACES ONLY";
    if (startsWith(entities, "SOL")) return "SOLIDS ONLY";
    return entities.c_str();
}

void writeBanner(const ImportRequest &request, const NxVersion &found)
{
    writeLine("");
    writeLine(formatText("IMPORTING UG PART: %s", request.partName.c_str()));
    if (request.layerFirst == 0) {
        writeLine(formatText("LAYERS           : %d-%d", 1, 256));
    } else if (request.layerLast != 0) {
        writeLine(formatText("LAYERS           : %d-%d", request.layerFirst, request.layerLast));
    } else {
        writeLine(formatText("LAYER            : %d", request.layerFirst));
    }
    writeLine(formatText("ENTITIES         : %s", entityLabel(request.entities)));
    writeLine(request.fileType == kFileHgf ? "NEUTRAL FORMAT" : "SOLID FORMAT");
    writeLine(formatText("NX VERSION       : NX %d.%d", found.version, found.revision));
}

} // namespace

int VcnUGLaunch(ImportRequest &request)
{
    bool debug = debugEnabled();
    std::string systemName;
    platform::getEnv("VELKOR_SYSDIR", systemName);
    std::string baseDirectory;
    if (!platform::getEnv("UGII_BASE_DIR", baseDirectory)) {
        writeLine("");
        writeLine("UGII_BASE_DIR is not defined.");
        return 1;
    }

    NxVersion found;
    if (probeVersion(baseDirectory, debug, found) != 0) return 1;
    std::string program;
    std::string command = translatorCommand(found, systemName, program);
    if (command.empty()) return 1;
    command += translatorArguments(request);
    if (debug) {
        writeLine("");
        writeLine(formatText("exec_cmd: %s", command.c_str()));
    }
    writeBanner(request, found);

    std::string nxItems;
    std::string rootDirectory;
    if (platform::getEnv("UGII_ROOT_DIR", rootDirectory)) nxItems = rootDirectory + ";";
    nxItems += baseDirectory + "\\nxbin;";
    std::string batch;
    if (!writeHostPath(batch, kNxHostPath, nxItems)) return 1;
    batch += command;
    int status = 0;
    // Under DEBUG the batch file stays for inspection.
    if (!runBatchFile(batchFileName(kCadNx), batch, debug, program, status)) return 1;
    return 0;
}

} // namespace vcn
