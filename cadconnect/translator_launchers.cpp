// translator_launchers.cpp --
//
//	The CATIA V4, CATIA V5, ACIS and Parasolid launchers. The four are one
//	procedure: find the translator in its installation directory or in the
//	fallback directory, write the banner, check the command line's length,
//	write the batch file with the environment block and the translator's
//	command line, run it. What differs between them is in one table.

#include <cstdio>
#include <string>

#include "batch_file.h"
#include "command_fields.h"
#include "host_output.h"
#include "launchers.h"
#include "platform.h"

namespace vcn {

namespace {

// An environment value, or null when the variable is unset.
struct OptionalText {
    bool set = false;
    std::string value;
    const std::string *get() const { return set ? &value : nullptr; }
};

OptionalText environmentValue(const char *name)
{
    OptionalText text;
    text.set = platform::getEnv(name, text.value);
    return text;
}

// spatialCodeDirectory, acisDirectory, parasolidDirectory --
//   The translators' own installation directories, from VELKOR182_DIR and
//   VELKOR_SYSDIR (null when unset). A missing value stands as one blank,
//   so that the candidate built from it names no file.
std::string spatialCodeDirectory(const std::string *root, const std::string *)
{
    if (root == nullptr) return " ";
    std::string directory = *root;
    cutEnd(directory, 5);  // the host's own five-letter directory
    return directory + kSpatialSubpath + "\\code\\bin";
}

std::string acisDirectory(const std::string *root, const std::string *systemName)
{
    if (root == nullptr) return " ";
    std::string directory = *root;
    cutEnd(directory, 5);
    return directory + "commonfiles\\CAD\\Acis\\" + (systemName ? *systemName : " ");
}

std::string parasolidDirectory(const std::string *root, const std::string *systemName)
{
    return (root ? *root : " ") + "\\vcn\\bin\\para\\" + (systemName ? *systemName : " ");
}

// blankAndNoanWords, noclAndNoanWords, scaleAndUnitWords --
//   The option words of the translator's command line, each after a blank.
//   Parasolid's words hold their places: a blank stands for a word not
//   given.
std::string blankAndNoanWords(const ImportRequest &request)
{
    return std::string(request.option6 ? " BLANK" : "") + (request.option7 ? " NOAN" : "");
}

std::string noclAndNoanWords(const ImportRequest &request)
{
    return std::string(request.option6 ? " NOCL" : "") + (request.option7 ? " NOAN" : "");
}

std::string scaleAndUnitWords(const ImportRequest &request)
{
    static const char *const units[] = {" ", "UNITS_CM", "UNITS_MM", "UNITS_INCH"};
    const char *unit = request.option7 >= 1 && request.option7 <= 3 ? units[request.option7] : " ";
    return formatText(" %s %s ", request.option6 ? "SCALE" : " ", unit);
}

struct LengthCheck {
    int extra;            // the fixed characters of the command line
    int partTypeTimes;    // how often the part type counts
    int option6Extra;
    int option7Extra;
    size_t limit;
    const char *warning;
};

struct TranslatorLauncher {
    int cadCode;
    const char *systemName;          // as the messages name the system
    bool needsSystemDirectory;       // the first directory uses VELKOR_SYSDIR
    std::string (*firstDirectory)(const std::string *root, const std::string *systemName);
    const char *fallbackVariable;
    const char *unsetDetail;         // second error line when nothing is set
    bool candidateErrorAsUnset;      // a missing first candidate reports as nothing set
    const char *norInDirectory;
    const char *bannerTitle;
    const char *option6Line;         // null: no options block
    const char *option7Line;
    std::string (*optionWords)(const ImportRequest &request);
    const char *batchModeRedirect;
    const char *batchOptionGap;      // between the type word and the options in the batch line
    LengthCheck length;
    bool spatialEnvironment;         // the CATIA block, else the search path only
};

const char kUnableToFind[] = " Unable to find the Connection executable\n";
const char kNoanLine[] = "       NOAN: ... No ACIS  entity analysis    ";
const char kNoclLine[] = "       NOCL: ... No small entity removal     ";
const char kLongerThan512[] = "Warning:  Command line longer than 512 characters";

const TranslatorLauncher kLaunchers[] = {
    {kCadCatiaV4, "Catia V4", false, spatialCodeDirectory, "SAT_EXEC_DIR",
     " Unable to find the Connection executable directory\n", false, "\n nor in the directory: ",
     "     VELKOR Connection for Catia V4 ", "       BLANK: ... Import blanked bodies     ",
     kNoanLine, blankAndNoanWords, " > conn.out", " ", {22, 1, 6, 5, 512, kLongerThan512}, true},
    {kCadCatiaV5, "Catia V5", false, spatialCodeDirectory, "SAT_EXEC_DIR", kUnableToFind, false,
     "\n nor in the directory: ", "     VELKOR Connection for Catia V5 ", kNoclLine, kNoanLine,
     noclAndNoanWords, " > conn.out", " ", {22, 1, 5, 5, 512, kLongerThan512}, true},
    {kCadAcis, "ACIS", true, acisDirectory, "SAT_EXEC_DIR", kUnableToFind, false,
     "\n nor in the directory: ", "     VELKOR Connection for ACIS ", kNoclLine, kNoanLine,
     noclAndNoanWords, " > conn.out", " ", {22, 1, 5, 5, 512, kLongerThan512}, false},
    {kCadParasolid, "Parasolid", true, parasolidDirectory, "PARA_EXEC_DIR", kUnableToFind, true,
     "\n nor in the directory:      ", "   VELKOR Connection for Parasolid ", nullptr, nullptr,
     scaleAndUnitWords, "> conn.out", "",
     {20, 2, 5, 13, 255, "Warning: Command line longer than 255 characters"}, false},
};

// launcherFor --
//   The table entry of a CAD code; CATIA V4's for a code without one.
const TranslatorLauncher &launcherFor(int cadCode)
{
    for (const TranslatorLauncher &launcher : kLaunchers)
        if (launcher.cadCode == cadCode) return launcher;
    return kLaunchers[0];
}

// writeStructureError --
//   Writes the error block of a missing translator to the host output.
void writeStructureError(const std::string &title, const char *detail)
{
    writeLine("");
    writeLine("*** ERROR:");
    writeLine(title);
    writeLine(detail);
}

// findTranslator --
//   Sets `translator` to the translator's path: first in the installation
//   directory, then in the fallback directory. False after writing to the
//   host output why none was found; under DEBUG each candidate is printed.
bool findTranslator(const TranslatorLauncher &launcher, const std::string &executable,
                    std::string &translator)
{
    OptionalText root = environmentValue("VELKOR182_DIR");
    OptionalText systemName = environmentValue("VELKOR_SYSDIR");
    OptionalText fallback = environmentValue(launcher.fallbackVariable);
    const std::string unsetTitle =
        formatText(" VELKOR Connection for %s directory structure is not set", launcher.systemName);

    if (!root.set || (launcher.needsSystemDirectory && !systemName.set)) {
        writeLine("");
        writeLine(" *** Warning:");
        if (launcher.needsSystemDirectory) {
            writeLine(" VELKOR environment variables:");
            writeLine(" VELKOR182_DIR and/or VELKOR_SYSDIR are not set");
        } else {
            writeLine(" VELKOR environment variable:");
            writeLine(" VELKOR182_DIR is not set");
        }
        if (!fallback.set) {
            writeStructureError(unsetTitle, launcher.unsetDetail);
            return false;
        }
    }

    bool debug = debugEnabled();
    std::string firstDirectory = launcher.firstDirectory(root.get(), systemName.get());
    translator = firstDirectory + "\\" + executable;
    if (debug) std::printf("Executable name I = \"%s\"\n", translator.c_str());
    if (platform::fileExists(translator)) return true;

    if (!fallback.set) {
        writeStructureError(launcher.candidateErrorAsUnset
                                ? unsetTitle
                                : formatText("Connection for %s directory structure is not set",
                                             launcher.systemName),
                            kUnableToFind);
        return false;
    }
    translator = fallback.value + "\\" + executable;
    if (debug) std::printf("Executable name II = \"%s\"\n", translator.c_str());
    if (platform::fileExists(translator)) return true;

    writeLine("");
    writeLine("");
    writeLine(formatText(" *** ERROR *** \n Connection for %s executable   \n not found in the "
                         "directory: %s%s%s",
                         launcher.systemName, firstDirectory.c_str(), launcher.norInDirectory,
                         fallback.value.c_str()));
    writeLine("");
    return false;
}

// writeBanner --
//   Writes the import's banner, with the options block where the system
//   has one and an option is set.
void writeBanner(const TranslatorLauncher &launcher, const ImportRequest &request,
                 const std::string &partFile, const std::string &outputFile)
{
    writeLine(" ");
    writeLine(launcher.bannerTitle);
    writeLine(" ");
    writeLine("     Part name:   " + partFile);
    writeLine("     Output file: " + outputFile);
    writeLine("     Entities:    " + request.entities);
    writeLine(std::string("     File type:  ") + (request.fileType == kFileHgf ? " HGF" : " AAA"));
    writeLine(" ");
    writeLine(" ");
    if (launcher.option6Line == nullptr || (!request.option6 && !request.option7)) return;
    writeLine(" ");
    writeLine("     Additional options:    ");
    if (request.option6) writeLine(launcher.option6Line);
    if (request.option7) writeLine(launcher.option7Line);
}

// checkLength --
//   Writes the system's warning when the command line's estimated length
//   passes its limit; the launch goes on regardless.
void checkLength(const LengthCheck &check, const ImportRequest &request,
                 const std::string &translator)
{
    size_t estimate = translator.size() + request.entities.size() +
                      2 * request.partName.size() +
                      check.partTypeTimes * request.partType.size() + request.directory.size() +
                      check.extra;
    if (request.option6) estimate += check.option6Extra;
    if (request.option7 > 0) estimate += check.option7Extra;
    if (estimate > check.limit) writeLine(check.warning);
}

// launchTranslator --
//   What the four launchers do, by the table entry of the CAD code.
int launchTranslator(int cadCode, ImportRequest &request, int batchMode)
{
    const TranslatorLauncher &launcher = launcherFor(cadCode);
    const char *redirect = batchMode == 1 ? launcher.batchModeRedirect : " ";
    std::string executable = std::string(translatorBaseName(launcher.cadCode)) + ".exe";

    std::string translator;
    if (!findTranslator(launcher, executable, translator)) return 1;

    std::string partFile = request.directory + "\\" + request.partName + "." + request.partType;
    std::string outputFile = request.partName + (request.fileType == kFileHgf ? ".hgf" : ".aaa");
    writeBanner(launcher, request, partFile, outputFile);
    checkLength(launcher.length, request, translator);

    std::string arguments = " " + quotedArgument(partFile) + " " + quotedArgument(outputFile) +
                            " " + request.entities +
                            (request.fileType == kFileHgf ? " HGF" : " ZEV");
    std::string options = launcher.optionWords(request);
    if (debugEnabled()) writeLine(translator + arguments + options + redirect);

    std::string batch;
    bool environmentWritten = launcher.spatialEnvironment
                                  ? setSpatialEnvironment(launcher.cadCode, &batch, translator) == 0
                                  : writeHostPath(batch, kTranslatorHostPath);
    if (!environmentWritten) return 1;
    batch += "\"" + translator + "\"" + arguments + launcher.batchOptionGap + options + redirect;

    int status = 0;
    if (!runBatchFile(batchFileName(launcher.cadCode), batch, false, translator, status)) return 1;
    return 0;
}

} // namespace

int VcnCatiaLaunch(ImportRequest &request, int batchMode)
{
    return launchTranslator(kCadCatiaV4, request, batchMode);
}

int VcnCatia5Launch(ImportRequest &request, int batchMode)
{
    return launchTranslator(kCadCatiaV5, request, batchMode);
}

int VcnSatLaunch(ImportRequest &request, int batchMode)
{
    return launchTranslator(kCadAcis, request, batchMode);
}

int VcnParaLaunch(ImportRequest &request, int batchMode)
{
    return launchTranslator(kCadParasolid, request, batchMode);
}

} // namespace vcn
