// batch_file.h --
//
//	The batch files through which every launcher starts its translator:
//	their names, the check that keeps user text from becoming command
//	syntax, the search-path block, the CATIA environment block, and the
//	write-run-delete step. A batch file's text is built in a string and
//	written whole just before it runs.

#ifndef VCN_BATCH_FILE_H
#define VCN_BATCH_FILE_H

#include <string>

namespace vcn {

// Where the Spatial translators lie below the installation root.
inline constexpr char spatialSubpath[] = "commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL";

// The translator base name of a CAD code ("vcncatia" for CATIA V4), the
// empty text for an unknown code.
const char *translatorBaseName(int cadCode);

// The base name, "182" and ".bat": the launcher's batch file.
std::string batchFileName(int cadCode);

// True when the text can stand in a command line the command interpreter
// runs: it holds none of the characters the interpreter reads as syntax
// (& | < > ^ % " and control characters). Otherwise a level-3 host error
// names what is refused, and the result is false.
bool batchTextIsSafe(const std::string &text, const char *what);

// What stands for VELKOR_SYSDIR in a search path when it is not set, which
// differs between the launchers.
struct HostPathVariant {
    const char *missingSystemName;   // " " or ""
    bool separatorWhenMissing;       // whether "\;" still follows
};
extern const HostPathVariant translatorHostPath;   // ACIS, Parasolid
extern const HostPathVariant proHostPath;          // Pro/ENGINEER
extern const HostPathVariant nxHostPath;           // NX, and the CATIA block

// Appends the search-path block: an empty line, "set PATH=" with the
// Windows directories, `extraItems`, the host directory item and the
// inherited PATH, then the end of the line and an empty line.
void writeHostPath(std::string &batch, const HostPathVariant &variant,
                   const std::string &extraItems = "");

// Appends the CATIA environment block for the translator at
// `translatorPath`. Returns 1 (and writes nothing) without a batch, else 0.
int setSpatialEnvironment(int cadCode, std::string *batch, const std::string &translatorPath);

// Writes the batch file, runs it through the platform's command
// interpreter, waits, and deletes it unless `keep`. False, with a line in
// the host output, when the file cannot be written; `status` then stays.
bool runBatchFile(const std::string &name, const std::string &contents, bool keep, int &status);

} // namespace vcn

#endif
