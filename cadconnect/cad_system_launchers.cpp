// cad_system_launchers.cpp --
//
//	The Pro/ENGINEER and I-DEAS launchers. These two translate through the
//	CAD system itself: Pro/ENGINEER is started without graphics with the
//	arguments that tell the connection's side inside it what to export;
//	I-DEAS runs the connection's command script on the model. Their banners
//	were written by their parsers.

#include <string>

#include "batch_file.h"
#include "host_output.h"
#include "launchers.h"
#include "platform.h"

namespace vcn {

namespace {

// The -PATH: value: the short form of the directory, or, when the system
// has none for it, the long form in quotes. A trailing '\' is doubled
// inside the quotes so that it does not escape the closing one.
std::string proDirectoryArgument(const std::string &directory)
{
    std::string shortPath;
    if (platform::shortPathName(directory, shortPath)) return shortPath;
    writeLine(formatText("No short form of the directory %s: the long form is used",
                         directory.c_str()));
    std::string quoted = "\"" + directory;
    if (!directory.empty() && directory.back() == '\\') quoted += "\\";
    return quoted + "\"";
}

} // namespace

int VcnProLaunch(ImportRequest &request)
{
    const char *assembly = request.option6 == 1 ? "-ASM" : "";
    std::string batch;
    writeHostPath(batch, proHostPath);
    // The start command is found by the command interpreter through the
    // search path just set.
    if (!request.directory.empty()) {
        batch += formatText("\"%s\" pro_wait -g:no_graphics -i:rpc_input -FILE:%s -TYPE:%s -PATH:%s "
                            "-GT:%d -VELVER:182 %s",
                            request.cadCommand.c_str(), request.partName.c_str(),
                            request.partType.c_str(),
                            proDirectoryArgument(request.directory).c_str(), request.fileType,
                            assembly);
    } else {
        batch += formatText("\"%s\" pro_wait -g:no_graphics -i:rpc_input -FILE:%s -TYPE:%s -GT:%d "
                            "-VELVER:182 %s",
                            request.cadCommand.c_str(), request.partName.c_str(),
                            request.partType.c_str(), request.fileType, assembly);
    }
    int status = 0;
    if (!runBatchFile(batchFileName(cadProEngineer), batch, false, status)) return 1;
    return 0;
}

int VcnIdeasLaunch(ImportRequest &request)
{
    std::string root, systemName;
    if (!platform::getEnv("VELKOR71_DIR", root) || root.empty() ||
        !platform::getEnv("VELKOR_SYSDIR", systemName) || systemName.empty()) {
        writeLine("");
        writeLine(" *** Warning:");
        writeLine(" VELKOR environment variables:");
        writeLine(" VELKOR71_DIR and/or VELKOR_SYSDIR are not set");
        return 1;
    }
    std::string script =
        root + "\\vcn\\bin\\sdrc8\\" + systemName + "\\" + translatorBaseName(cadIdeas);
    std::string model = request.directory + request.partName;
    std::string batch = formatText("\"%s.cmd\" -sdrc \"%s\" -model \"%s\"", script.c_str(),
                                   request.cadCommand.c_str(), model.c_str());
    int status = 0;
    if (!runBatchFile("vcnideas.bat", batch, false, status)) return 1;
    // The script ends with exit code 1 when I-DEAS could not export the model.
    return status == 256 ? 1 : 0;
}

} // namespace vcn
