// batch_file.cpp -- names, safety check, environment blocks and the run of
// the launchers' batch files.

#include "batch_file.h"

#include <cstdio>
#include <fstream>

#include "command_fields.h"
#include "host_output.h"
#include "import_request.h"
#include "platform.h"

namespace vcn {

const HostPathVariant translatorHostPath = {" ", true};
const HostPathVariant proHostPath = {"", false};
const HostPathVariant nxHostPath = {"", true};

namespace {

struct BaseName {
    int cadCode;
    const char *name;
};

const BaseName baseNames[] = {
    {cadProEngineer, "vcnpro"}, {cadNx, "vcnug"},        {cadAcis, "vcnsat"},
    {cadParasolid, "vcnpara"},  {cadCatiaV4, "vcncatia"}, {cadIdeas, "vcnIdeas"},
    {cadCatiaV5, "vcncatia5"},
};

bool environmentSet(const char *name)
{
    std::string ignored;
    return platform::getEnv(name, ignored);
}

// "W;W\system32;" for the Windows directory, empty when WINDIR is unset.
std::string windowsItems()
{
    std::string windir;
    if (!platform::getEnv("WINDIR", windir)) return "";
    return formatText("%s;%s\\system32;", windir.c_str(), windir.c_str());
}

// The inherited search path as the last item, "\n\n" ending the line.
std::string inheritedPathEnd()
{
    std::string path;
    if (!platform::getEnv("PATH", path)) return "\n\n";
    return path + ";\n\n";
}

// The host installation directory: VELKOR182_DIR, else VELKOR_DIR. Writes
// the host-directory lines into the host output (under DEBUG which one
// was found; always the warning when there is none). False when none.
bool hostDirectory(std::string &directory)
{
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

// The host directory item of a search path ("D\bin\winx64\;"), with the
// host-directory messages; empty when there is no host directory.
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
    for (const BaseName &entry : baseNames)
        if (entry.cadCode == cadCode) return entry.name;
    return "";
}

std::string batchFileName(int cadCode)
{
    return std::string(translatorBaseName(cadCode)) + "182.bat";
}

bool batchTextIsSafe(const std::string &text, const char *what)
{
    static const char syntax[] = "&|<>^%\"";
    for (char c : text) {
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

void writeHostPath(std::string &batch, const HostPathVariant &variant,
                   const std::string &extraItems)
{
    batch += "\nset PATH=";
    batch += windowsItems();
    batch += extraItems;
    batch += hostPathItem(variant);
    batch += inheritedPathEnd();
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
    cutEnd(installRoot, sizeof spatialSubpath - 1);
    cutEnd(installRoot, 1);
    if (debug) std::printf("InstallDir = \"%s\"\n", installRoot.c_str());

    std::string x3dt = installRoot + "\\" + spatialSubpath;
    if (debug) std::printf("X3DT = [\"%s\"]\n", x3dt.c_str());
    std::string a3dt = installRoot + "\\commonfiles\\CAD\\Acis\\winx64";
    if (debug) std::printf("A3DT = [\"%s\"]\n", a3dt.c_str());
    if (debug) std::fflush(stdout);

    if (!environmentSet("CNEXTOUTPUT")) *batch += "set CNEXTOUTPUT=NULL\n";
    std::string catEnvironment;
    if (platform::getEnv("VEL_CATDefaultEnvironment", catEnvironment)) {
        *batch += formatText("set CATDefaultEnvironment=%s\n", catEnvironment.c_str());
    } else {
        *batch += "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n";
        *batch += "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n";
    }
    std::string parasolidRoot = installRoot + "\\KORAP\\CADIntegration\\Parasolid\\";
    std::string psdir = parasolidRoot + "winx64";
    *batch += formatText("set PSDIR=%s\n", psdir.c_str());
    *batch += formatText("set P_SCHEMA=%s\n", (parasolidRoot + "PSchema").c_str());

    writeHostPath(*batch, nxHostPath, x3dt + "\\code\\bin;" + a3dt + ";" + psdir + ";");
    return 0;
}

bool runBatchFile(const std::string &name, const std::string &contents, bool keep, int &status)
{
    {
        std::ofstream out(platform::nativePath(name), std::ios::trunc);
        out << contents;
        out.close();
        if (!out) {
            writeLine(formatText("Unable to write the batch file %s", name.c_str()));
            platform::removeFile(name);
            return false;
        }
    }
    status = platform::runBatchFile(name);
    if (!keep) platform::removeFile(name);
    return true;
}

} // namespace vcn
