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
inline constexpr char kSpatialSubpath[] = "commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL";

// translatorBaseName --
//   The translator base name of a CAD code ("vcncatia" for CATIA V4); the
//   empty text for an unknown code.
const char *translatorBaseName(int cadCode);

// batchFileName --
//   The launcher's batch file: the base name, "182" and ".bat".
std::string batchFileName(int cadCode);

// batchTextIsSafe --
//   True when the text can stand in a command line the command interpreter
//   runs: it holds none of the characters the interpreter reads as syntax
//   (& | < > ^ % " and control characters). Otherwise false, after a
//   level-3 host error that names what is refused.
bool batchTextIsSafe(const std::string &text, const char *what);

// What stands for VELKOR_SYSDIR in a search path when it is not set, which
// differs between the launchers.
struct HostPathVariant {
    const char *missingSystemName;   // " " or ""
    bool separatorWhenMissing;       // whether "\;" still follows
};
extern const HostPathVariant kTranslatorHostPath;   // ACIS, Parasolid
extern const HostPathVariant kProHostPath;          // Pro/ENGINEER
extern const HostPathVariant kNxHostPath;           // NX, and the CATIA block

// quotedArgument --
//   The value as one quoted argument of a command line that the program
//   receives exactly: the backslashes before the closing quote are doubled,
//   as the Windows argument rules want (the value holds no quote).
std::string quotedArgument(const std::string &value);

// setLine --
//   Sets `line` to the "set NAME=VALUE" line (without its line end) that
//   gives NAME exactly VALUE under the command interpreter: "%" is doubled,
//   and a value holding a character the interpreter reads as syntax
//   (& | < > ^) is written in the quoted form set "NAME=VALUE". False after
//   a level-3 host error for a value no such line can carry (a control
//   character, or a quote beside a syntax character).
bool setLine(const char *name, const std::string &value, std::string &line);

// writeHostPath --
//   Appends the search-path block to `batch`: an empty line, "set PATH="
//   with the Windows directories, `extraItems`, the host directory item and
//   the inherited PATH, then the end of the line and an empty line. Warns
//   on the host output when no host installation directory is set. False
//   after the refusal of a path setLine cannot carry.
bool writeHostPath(std::string &batch, const HostPathVariant &variant,
                   const std::string &extraItems = "");

// setSpatialEnvironment --
//   Appends the CATIA environment block for the translator at
//   `translatorPath` to `*batch`; under DEBUG prints the directories it
//   derived. Returns 0, or 1 with nothing appended when there is no batch
//   or after a refused value.
int setSpatialEnvironment(int cadCode, std::string *batch, const std::string &translatorPath);

// How the last batch file run went: the translator it started (as the
// launcher names it) and the status the run returned.
struct TranslatorRun {
    std::string translator;
    int status = 0;
};

// lastTranslatorRun, forgetTranslatorRun --
//   The run runBatchFile recorded last, for the report of a failed
//   translation; forgetTranslatorRun empties the record.
const TranslatorRun &lastTranslatorRun();
void forgetTranslatorRun();

// runBatchFile --
//   Writes the batch file as a new file (no link or other file written
//   through), runs it through the platform's command interpreter, waits,
//   and deletes it unless `keep`. Sets `status` to the run's status and
//   records the run for lastTranslatorRun. False after a level-3 host error
//   when the file cannot be written or not be run; `status` then stays.
bool runBatchFile(const std::string &name, const std::string &contents, bool keep,
                  const std::string &translator, int &status);

} // namespace vcn

#endif
