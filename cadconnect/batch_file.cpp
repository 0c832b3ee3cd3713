// batch_file.cpp -- names, safety check, environment blocks and the run of
// the launchers' batch files.

#include "batch_file.h"

#include <cstdio>
#include <cstring>

#include "command_fields.h"
#include "host_output.h"
#include "import_request.h"
#include "platform.h"

namespace vcn {

// Builds the text of Windows batch files and runs them. A launcher collects its text in a string,
// to which writeHostPath or setSpatialEnvironment adds environment lines, and hands it to
// runBatchFile, which writes, runs and normally deletes the file. Values for environment variables
// pass through setLine, which escapes them or refuses them with a host error. The last completed
// run is kept in one record shared by the whole program, which lasts until the next completed run
// or forgetTranslatorRun.
const HostPathVariant kTranslatorHostPath = {" ", true};
const HostPathVariant kProHostPath = {"", false};
const HostPathVariant kNxHostPath = {"", true};

namespace {

struct BaseName {
    int cadCode;
    const char *name;
};

const BaseName kBaseNames[] = {
    {kCadProEngineer, "vcnpro"}, {kCadNx, "vcnug"},        {kCadAcis, "vcnsat"},
    {kCadParasolid, "vcnpara"},  {kCadCatiaV4, "vcncatia"}, {kCadIdeas, "vcnIdeas"},
    {kCadCatiaV5, "vcncatia5"},
};

// Only runBatchFile and forgetTranslatorRun change this record; lastTranslatorRun hands out a
// reference to it, so a caller that needs the old values after another run must copy them.
TranslatorRun translatorRun;

bool environmentSet(const char *name)
{
    std::string ignored;
    return platform::getEnv(name, ignored);
}

// windowsItems --
//   "W;W\system32;" for the Windows directory, empty when WINDIR is unset.
std::string windowsItems()
{
    std::string windir;
    if (!platform::getEnv("WINDIR", windir)) return "";
    return formatText("%s;%s\\system32;", windir.c_str(), windir.c_str());
}

// inheritedPath --
//   The inherited search path as the last item, empty when PATH is unset.
std::string inheritedPath()
{
    std::string path;
    if (!platform::getEnv("PATH", path)) return "";
    // The item brings its own semicolon, as windowsItems does, so an item that is empty leaves no
    // stray separator in the joined path.
    return path + ";";
}

// hostDirectory --
//   Sets `directory` to the host installation directory: VELKOR182_DIR,
//   else VELKOR_DIR. Writes to the host output which one was found (under
//   DEBUG), or the warning that there is none. False when none.
bool hostDirectory(std::string &directory)
{
    // Remembers which variable supplied the directory, for the debug line below.
    const char *variable = "VELKOR182_DIR";
    if (!platform::getEnv(variable, directory)) {
        variable = "VELKOR_DIR";
        if (!platform::getEnv(variable, directory)) {
            writeLine(" *** Warning: VELKOR installation directory not set");
            writeLine("  VELKOR182_SYSDIR=");
            writeLine("  VELKOR_SYSDIR=");
            return false;
        }
    }
    if (debugEnabled()) {
        writeLine(" VELKOR installation directory:");
        writeLine(formatText("  %s=%s", variable, directory.c_str()));
    }
    return true;
}

// hostPathItem --
//   The host directory item of a search path ("D\bin\winx64\;"), empty
//   when there is no host directory; writes hostDirectory's messages.
std::string hostPathItem(const HostPathVariant &variant)
{
    std::string directory;
    if (!hostDirectory(directory)) return "";
    std::string item = directory + "\\bin\\";
    std::string systemName;
    if (platform::getEnv("VELKOR_SYSDIR", systemName)) {
        item += systemName + "\\;";
    } else {
        item += variant.missingSystemName;
        if (variant.separatorWhenMissing) item += "\\;";
    }
    return item;
}

} // namespace

const char *translatorBaseName(int cadCode)
{
    for (const BaseName &entry : kBaseNames)
        if (entry.cadCode == cadCode) return entry.name;
    return "";
}

std::string batchFileName(int cadCode)
{
    // CATIA V4 gives "vcncatia182.bat"; an unknown code has an empty base name and gives
    // "182.bat".
    return std::string(translatorBaseName(cadCode)) + "182.bat";
}

bool batchTextIsSafe(const std::string &text, const char *what)
{
    static const char syntax[] = "&|<>^%\"";
    for (char c : text) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
        // refused as control characters.
        unsigned char code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f) {
            refuse(formatText("The %s may not contain the control character 0x%02X", what, code));
            return false;
        }
        for (const char *s = syntax; *s != '\0'; ++s) {
            if (c == *s) {
                refuse(formatText("The %s may not contain the character %c", what, c));
                return false;
            }
        }
    }
    return true;
}

std::string quotedArgument(const std::string &value)
{
    size_t end = value.find_last_not_of('\\');
    size_t trailing = end == std::string::npos ? value.size() : value.size() - end - 1;
    return "\"" + value + std::string(trailing, '\\') + "\"";
}

bool setLine(const char *name, const std::string &value, std::string &line)
{
    static const char syntax[] = "&|<>^";
    std::string written;
    // Keeps the first syntax character found: it selects the quoted form after the loop and is
    // named in the refusal if the value also holds a quote.
    const char *syntaxFound = nullptr;
    for (char c : value) {
        unsigned char code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7f) {
            refuse(formatText("The value for %s may not contain the control character 0x%02X",
                              name, code));
            return false;
        }
        // strchr also matches the terminating zero of its list, so this relies on the control
        // character check above having refused a zero byte.
        if (syntaxFound == nullptr) syntaxFound = std::strchr(syntax, c);
        written += c;
        if (c == '%') written += '%';
    }
    // A value without syntax characters is written unquoted, and there a quote is allowed: 50%
    // becomes 50%% and nothing else changes.
    if (syntaxFound == nullptr) {
        line = formatText("set %s=%s", name, written.c_str());
        return true;
    }
    // Inside the quoted form a quote would end the quoting early.
    if (value.find('"') != std::string::npos) {
        refuse(formatText("The value for %s cannot be written into the batch file: it holds "
                          "both \" and %c",
                          name, *syntaxFound));
        return false;
    }
    line = formatText("set \"%s=%s\"", name, written.c_str());
    return true;
}

bool writeHostPath(std::string &batch, const HostPathVariant &variant,
                   const std::string &extraItems)
{
    std::string line;
    // The command interpreter searches from left to right, so the Windows directories win over the
    // extra items, those over the host directory, and the inherited path comes last.
    std::string path = windowsItems() + extraItems + hostPathItem(variant) + inheritedPath();
    if (!setLine("PATH", path, line)) return false;
    batch += "\n" + line + "\n\n";
    return true;
}

int setSpatialEnvironment(int cadCode, std::string *batch, const std::string &translatorPath)
{
    if (batch == nullptr) return 1;
    bool debug = debugEnabled();
    if (debug)
        std::printf("setSpatialEnvironment exec_cmd[%zu] = \"%s\"\n", translatorPath.size(),
                    translatorPath.c_str());

    // The translator lies in installRoot\<Spatial subpath>\code\bin; the
    // same cuts are made wherever it was found, and a path shorter than
    // them leaves an empty root.
    std::string installRoot = translatorPath;
    cutEnd(installRoot, std::string(translatorBaseName(cadCode)).size() + 14);
    cutEnd(installRoot, sizeof kSpatialSubpath - 1);
    cutEnd(installRoot, 1);
    if (debug) std::printf("InstallDir = \"%s\"\n", installRoot.c_str());

    std::string x3dt = installRoot + "\\" + kSpatialSubpath;
    if (debug) std::printf("X3DT = [\"%s\"]\n", x3dt.c_str());
    std::string a3dt = installRoot + "\\commonfiles\\CAD\\Acis\\winx64";
    if (debug) std::printf("A3DT = [\"%s\"]\n", a3dt.c_str());
    if (debug) std::fflush(stdout);

    // Everything is gathered here and added to *batch only at the end, so a refused value leaves
    // the caller's text untouched.
    std::string block;
    // A value already in the environment is inherited by the batch file and must not be
    // overwritten.
    if (!environmentSet("CNEXTOUTPUT")) block += "set CNEXTOUTPUT=NULL\n";
    std::string catEnvironment;
    bool named = platform::getEnv("VEL_CATDefaultEnvironment", catEnvironment);
    std::string parasolidRoot = installRoot + "\\KORAP\\CADIntegration\\Parasolid\\";
    std::string psdir = parasolidRoot + "winx64";
    // A null name marks a setting to leave out: CATUserSettingPath is written only when
    // VEL_CATDefaultEnvironment names no environment.
    struct Setting {
        const char *name;
        std::string value;
    };
    const Setting settings[] = {
        {"CATDefaultEnvironment", named ? catEnvironment : "VELKOR_SpatialCADReader"},
        {named ? nullptr : "CATUserSettingPath", "CSIDL_APPDATA\\DassaultSystemes\\CATSettings"},
        {"PSDIR", psdir},
        {"P_SCHEMA", parasolidRoot + "PSchema"},
    };
    for (const Setting &setting : settings) {
        if (setting.name == nullptr) continue;
        std::string line;
        if (!setLine(setting.name, setting.value, line)) return 1;
        block += line + "\n";
    }
    if (!writeHostPath(block, kNxHostPath, x3dt + "\\code\\bin;" + a3dt + ";" + psdir + ";"))
        return 1;
    *batch += block;
    return 0;
}

const TranslatorRun &lastTranslatorRun() { return translatorRun; }

void forgetTranslatorRun() { translatorRun = TranslatorRun(); }

bool runBatchFile(const std::string &name, const std::string &contents, bool keep,
                  const std::string &translator, int &status)
{
    if (platform::writeNewFile(name, contents) != platform::NewFile::written) {
        refuse(formatText("Unable to write the batch file %s", name.c_str()));
        return false;
    }
    int result = platform::runBatchFile(name);
    // Deleted before the result is looked at, so a run that could not start leaves no file behind
    // either.
    if (!keep) platform::removeFile(name);
    if (result == -1) {
        refuse(formatText("The batch file %s could not be run", name.c_str()));
        return false;
    }
    // A nonzero status still returns true, because the batch file did run; the caller has to judge
    // the status itself.
    status = result;
    translatorRun.translator = translator;
    translatorRun.status = result;
    return true;
}

} // namespace vcn
