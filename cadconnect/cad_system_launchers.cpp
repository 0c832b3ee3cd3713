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

// proDirectoryArgument --
//   The -PATH: value: the short form of the directory, or, when the system
//   has none for it, the long form in quotes, after a line that says so. A
//   short form that still holds a blank (POSIX, volumes without short
//   names) is quoted too, so that it stays one argument.
std::string proDirectoryArgument(const std::string &directory)
{
    std::string shortPath;
    if (platform::shortPathName(directory, shortPath))
        return shortPath.find(' ') == std::string::npos ? shortPath : quotedArgument(shortPath);
    writeLine(formatText("No short form of the directory %s: the long form is used",
                         directory.c_str()));
    return quotedArgument(directory);
}

} // namespace

int VcnProLaunch(ImportRequest &request)
{
    const char *assembly = request.option6 == 1 ? "-ASM" : "";
    std::string batch;
    if (!writeHostPath(batch, kProHostPath)) return 1;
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
    if (!runBatchFile(batchFileName(kCadProEngineer), batch, false, request.cadCommand, status))
        return 1;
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
        root + "\\vcn\\bin\\sdrc8\\" + systemName + "\\" + translatorBaseName(kCadIdeas);
    std::string model = request.directory + request.partName;
    std::string batch = "\"" + script + ".cmd\" -sdrc " + quotedArgument(request.cadCommand) +
                        " -model " + quotedArgument(model);
    int status = 0;
    if (!runBatchFile("vcnideas.bat", batch, false, script + ".cmd", status)) return 1;
    // The script ends with exit code 1 when I-DEAS could not export the model.
    return status == 256 ? 1 : 0;
}

} // namespace vcn
