// translator_launchers_test.cpp -- the CATIA V4, CATIA V5, ACIS and
// Parasolid launchers: where they look for the translator and what they
// say when it is missing, their banners, options, length warnings, and
// the command line and environment the test translator receives.

#include "cad_test_support.h"

#include "import_request.h"
#include "launchers.h"

namespace cadtest {
namespace {

using Launcher = int (*)(vcn::ImportRequest &, int);

// What differs between the four launchers as far as the shared tests need it. They are called
// directly, without connectCad and its checks.
struct System {
    // The second argument tells whether the translator's console goes to conn.out: with 1 the
    // command line ends in "> conn.out", with 0 it does not.
    Launcher launch;
    // Used here to pick the expected wording, since the messages of the launchers differ in small
    // ways.
    int cadCode;
    const char *name;
    // The environment variable with the directory to search when the translator is not in the
    // installation. Three launchers share SAT_EXEC_DIR; Parasolid has its own.
    const char *fallback;
};

// The order matters: the tests below index their expected texts by position and take the first two
// entries for the CATIA launchers.
const System kSystems[] = {
    {vcn::VcnCatiaLaunch, 95, "Catia V4", "SAT_EXEC_DIR"},
    {vcn::VcnCatia5Launch, 231, "Catia V5", "SAT_EXEC_DIR"},
    {vcn::VcnSatLaunch, 91, "ACIS", "SAT_EXEC_DIR"},
    {vcn::VcnParaLaunch, 94, "Parasolid", "PARA_EXEC_DIR"},
};

// The CATIA launchers complain about VELKOR182_DIR alone, the other two about both variables, so
// there are two texts.
const char kOneVariable[] = "\n *** Warning:\n VELKOR environment variable:\n VELKOR182_DIR is not set\n";
const char kTwoVariables[] =
    "\n *** Warning:\n VELKOR environment variables:\n VELKOR182_DIR and/or VELKOR_SYSDIR are not set\n";

class TranslatorLaunchers : public CadTest {
protected:
    // All tests start from the same request for d:\parts\wing.CATpart and change only what they
    // examine. The directory need not exist, because the launchers pass the path on as text and
    // the test translator does not open the part.
    void SetUp() override
    {
        CadTest::SetUp();
        request = vcn::ImportRequest();
        request.partName = "wing";
        request.partType = "CATpart";
        request.directory = "d:\\parts";
        request.entities = "SOLIDS";
    }
    vcn::ImportRequest request;
};

TEST_F(TranslatorLaunchers, NothingSet)
{
    // In the order of kSystems. The texts are alike except that Catia V4 says "executable
    // directory" where the others say "executable".
    const char *const expected[] = {
        "*** ERROR:\n VELKOR Connection for Catia V4 directory structure is not set\n"
        " Unable to find the Connection executable directory\n\n",
        "*** ERROR:\n VELKOR Connection for Catia V5 directory structure is not set\n"
        " Unable to find the Connection executable\n\n",
        "*** ERROR:\n VELKOR Connection for ACIS directory structure is not set\n"
        " Unable to find the Connection executable\n\n",
        "*** ERROR:\n VELKOR Connection for Parasolid directory structure is not set\n"
        " Unable to find the Connection executable\n\n",
    };
    for (size_t k = 0; k < 4; ++k) {
        host.clear();
        EXPECT_EQ(kSystems[k].launch(request, 0), 1);
        // The warning about the variables comes first, then a blank line, then the error.
        // Comparing the whole output also shows that no banner was printed.
        EXPECT_EQ(host.output, std::string(k < 2 ? kOneVariable : kTwoVariables) + "\n" + expected[k])
            << kSystems[k].name;
    }
    // A launcher that finds no translator must stop before it writes its batch file.
    EXPECT_EQ(workFiles(), "");
}

TEST_F(TranslatorLaunchers, FirstCandidateMissingWithoutFallback)
{
    ::setenv("VELKOR182_DIR", (work_ / "v182x").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    // Only the Parasolid title starts with a blank and the product name, so the titles are listed
    // and not built from the system's name. As both variables are set here, no warning comes
    // before the error.
    const char *const titles[] = {"Connection for Catia V4", "Connection for Catia V5",
                                  "Connection for ACIS", " VELKOR Connection for Parasolid"};
    for (size_t k = 0; k < 4; ++k) {
        host.clear();
        EXPECT_EQ(kSystems[k].launch(request, 0), 1);
        EXPECT_EQ(host.output, std::string("\n*** ERROR:\n") + titles[k] +
                                   " directory structure is not set\n"
                                   " Unable to find the Connection executable\n\n")
            << kSystems[k].name;
    }
}

TEST_F(TranslatorLaunchers, NeitherCandidateExists)
{
    // The fallback directory exists but holds no translator, so the search fails on the missing
    // program and not on a missing setting.
    fs::create_directory("empty");
    for (const System &system : kSystems) {
        host.clear();
        ::setenv(system.fallback, "empty", 1);
        EXPECT_EQ(system.launch(request, 0), 1);
        // Parasolid pads this line with more blanks than the others. The exact output is compared,
        // so the difference has to be kept.
        std::string nor = system.cadCode == 94 ? "\n nor in the directory:      "
                                               : "\n nor in the directory: ";
        std::string warning = system.cadCode == 95 || system.cadCode == 231 ? kOneVariable
                                                                             : kTwoVariables;
        // VELKOR182_DIR is not set, so the first directory has nothing in front of it: Parasolid
        // shows just its fixed part \vcn\bin\para\, and the others show an empty place. The second
        // directory is the fallback, "empty".
        EXPECT_EQ(host.output, warning + "\n\n *** ERROR *** \n Connection for " + system.name +
                                   " executable   \n not found in the directory: " +
                                   (system.cadCode == 94 ? " \\vcn\\bin\\para\\ " : " ") + nor +
                                   "empty\n\n")
            << system.name;
    }
}

TEST_F(TranslatorLaunchers, CatiaV4WithBothOptionsThroughTheInstallation)
{
    fs::path root = work_ / "inst";
    // The translator sits in commonfiles, beside the v182x directory that VELKOR182_DIR names. The
    // launcher therefore has to go up one level from that variable to find it.
    installTranslator(root / "commonfiles/CAD/Spatial/iop/NT_VC11_64_DLL/code/bin", "vcncatia.exe");
    ::setenv("VELKOR182_DIR", (root / "v182x").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    ::setenv("PATH", "P", 1);
    request.cadCode = 95;
    // For Catia V4 these two switches become the words BLANK and NOAN. The V5 and ACIS launchers
    // turn the first one into NOCL instead.
    request.option6 = request.option7 = 1;
    watchBatch("vcncatia182.bat");

    EXPECT_EQ(vcn::VcnCatiaLaunch(request, 0), 0);
    // The root keeps its own slashes and the launcher adds backslashes, so the expected path mixes
    // both.
    std::string translator =
        root.string() + "/commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia.exe";
    EXPECT_EQ(host.output,
              " \n"
              "     VELKOR Connection for Catia V4 \n"
              " \n"
              "     Part name:   d:\\parts\\wing.CATpart\n"
              "     Output file: wing.hgf\n"
              "     Entities:    SOLIDS\n"
              "     File type:   HGF\n"
              " \n \n \n"
              "     Additional options:    \n"
              "       BLANK: ... Import blanked bodies     \n"
              "       NOAN: ... No ACIS  entity analysis    \n");
    std::string r = root.string();
    // PATH is built from the translator's directory, the Acis and Parasolid libraries, the
    // installation's bin directory and last the old PATH, here P. The PATH line shows no Windows
    // directories, and this test sets no WINDIR.
    EXPECT_EQ(seenBatch("vcncatia182.bat"),
              "set CNEXTOUTPUT=NULL\n"
              "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n"
              "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n"
              "set PSDIR=" + r + "\\KORAP\\CADIntegration\\Parasolid\\winx64\n"
              "set P_SCHEMA=" + r + "\\KORAP\\CADIntegration\\Parasolid\\PSchema\n"
              "\nset PATH=" + r + "\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin;" +
              r + "\\commonfiles\\CAD\\Acis\\winx64;" + r +
              "\\KORAP\\CADIntegration\\Parasolid\\winx64;" + r + "/v182x\\bin\\linux\\;P;\n\n"
              "\"" + translator + "\" \"d:\\parts\\wing.CATpart\" \"wing.hgf\" SOLIDS HGF  BLANK NOAN ");
    // The two blanks before BLANK in the batch file do not produce an empty argument.
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"d:\\parts\\wing.CATpart", "wing.hgf",
                                                             "SOLIDS", "HGF", "BLANK", "NOAN"}));
    EXPECT_EQ(recorded("program"), translator);
    EXPECT_EQ(recorded("CNEXTOUTPUT"), "NULL");
    EXPECT_EQ(recorded("CATDefaultEnvironment"), "VELKOR_SpatialCADReader");
    EXPECT_EQ(recorded("CATUserSettingPath"), "CSIDL_APPDATA\\DassaultSystemes\\CATSettings");
    EXPECT_EQ(recorded("PSDIR"), root.string() + "\\KORAP\\CADIntegration\\Parasolid\\winx64");
    // Only the copy of the batch file is left; the launcher has removed the original. The listing
    // stops at the top level, so the whole installation counts as "inst".
    EXPECT_EQ(workFiles(), "inst\ntranslator.record\nvcncatia182.bat.seen\nwing.hgf\n");
}

TEST_F(TranslatorLaunchers, CatiaV5AndAcisOptionWordsAndBatchRedirect)
{
    // Both programs go into one directory, because both launchers fall back to SAT_EXEC_DIR.
    installTranslator(work_ / "sat", "vcncatia5.exe");
    installTranslator(work_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", (work_ / "sat").c_str(), 1);
    request.option6 = request.option7 = 1;
    // Asks for the solid file: the result becomes wing.aaa, the word passed on is ZEV, and the
    // banner calls the type AAA.
    request.fileType = 1;
    ::setenv("PATH", "P", 1);
    // Only the ACIS batch file is watched. During the V5 run no file of that name exists, and the
    // test translator ignores the failed copy.
    watchBatch("vcnsat182.bat");
    for (Launcher launch : {vcn::VcnCatia5Launch, vcn::VcnSatLaunch}) {
        host.clear();
        fs::remove("translator.record");
        EXPECT_EQ(launch(request, 1), 0);
        EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"d:\\parts\\wing.CATpart",
                                                                 "wing.aaa", "SOLIDS", "ZEV",
                                                                 "NOCL", "NOAN"}));
        EXPECT_NE(host.output.find("       NOCL: ... No small entity removal     \n"
                                   "       NOAN: ... No ACIS  entity analysis    \n"),
                  std::string::npos);
        EXPECT_NE(host.output.find("     File type:   AAA\n"), std::string::npos);
        // Exactly one line in both passes: the redirection replaces conn.out and does not append
        // to it.
        EXPECT_EQ(readFile("conn.out"), "test translator: wing.aaa written\n");
    }
    EXPECT_EQ(seenBatch("vcnsat182.bat"),
              "\nset PATH=P;\n\n\"" + (work_ / "sat").string() +
                  "\\vcnsat.exe\" \"d:\\parts\\wing.CATpart\" \"wing.aaa\" SOLIDS ZEV  NOCL NOAN > conn.out");
}

TEST_F(TranslatorLaunchers, ParasolidWordsHoldTheirPlaces)
{
    fs::path root = work_ / "v182";
    installTranslator(root / "vcn/bin/para/linux", "vcnpara.exe");
    ::setenv("VELKOR182_DIR", root.c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    ::setenv("DEBUG", "", 1);
    request.partType = "x_t";
    request.option6 = 1;
    // In the request the unit is a number, and 2 gives UNITS_MM, the word that a command gets with
    // MM.
    request.option7 = 2;
    EXPECT_EQ(vcn::VcnParaLaunch(request, 0), 0);
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"d:\\parts\\wing.x_t", "wing.hgf",
                                                             "SOLIDS", "HGF", "SCALE", "UNITS_MM"}));
    std::string translator = root.string() + "\\vcn\\bin\\para\\linux\\vcnpara.exe";
    EXPECT_NE(host.output.find("   VELKOR Connection for Parasolid \n"), std::string::npos);
    EXPECT_EQ(host.output.find("Additional options"), std::string::npos);
    // The launcher echoes the command line because DEBUG is set. An empty value is enough, so its
    // presence counts and not its text.
    EXPECT_NE(host.output.find("\n" + translator +
                               " \"d:\\parts\\wing.x_t\" \"wing.hgf\" SOLIDS HGF SCALE UNITS_MM  \n"),
              std::string::npos);

    host.clear();
    fs::remove("translator.record");
    // With both switches off, the blanks that separate the missing words stay in the line, which
    // gives the five blanks before the > sign.
    request.option6 = request.option7 = 0;
    EXPECT_EQ(vcn::VcnParaLaunch(request, 1), 0);
    EXPECT_NE(host.output.find(translator +
                               " \"d:\\parts\\wing.x_t\" \"wing.hgf\" SOLIDS HGF     > conn.out\n"),
              std::string::npos);
    // Neither the blanks nor the redirection reaches the program: it gets four arguments, where
    // the run with SCALE and UNITS_MM got six.
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"d:\\parts\\wing.x_t", "wing.hgf", "SOLIDS", "HGF"}));
}

TEST_F(TranslatorLaunchers, LongCommandLineIsWarnedAbout)
{
    installTranslator(work_ / "sat", "vcnsat.exe");
    installTranslator(work_ / "para", "vcnpara.exe");
    ::setenv("SAT_EXEC_DIR", (work_ / "sat").c_str(), 1);
    ::setenv("PARA_EXEC_DIR", (work_ / "para").c_str(), 1);
    // The part path takes 250 + 1 + 120 + 8 = 379 characters and the result name 120 + 4 = 124.
    // With quotes, blanks and the words SOLIDS HGF that is already over 512, before the
    // translator's own path is counted.
    request.directory = std::string(250, 'd');
    request.partName = std::string(120, 'p');
    // The length only causes a warning; the translation still runs and succeeds.
    EXPECT_EQ(vcn::VcnSatLaunch(request, 0), 0);
    EXPECT_NE(host.output.find("\nWarning:  Command line longer than 512 characters\n"),
              std::string::npos);
    host.clear();
    // The part path is now 250 + 1 + 1 + 8 = 260 characters, which alone exceeds Parasolid's limit
    // of 255. Its warning has one blank after the colon, where that of ACIS has two.
    request.partName = "p";
    EXPECT_EQ(vcn::VcnParaLaunch(request, 0), 0);
    EXPECT_NE(host.output.find("\nWarning: Command line longer than 255 characters\n"),
              std::string::npos);
    host.clear();
    // The same request stays silent under ACIS, which shows that each of the two launchers keeps
    // its own limit.
    EXPECT_EQ(vcn::VcnSatLaunch(request, 0), 0);
    EXPECT_EQ(host.output.find("Warning:  Command line"), std::string::npos);
}

} // namespace
} // namespace cadtest
