// import_e2e_windows_test.cpp --
//
//	CAD imports through velkor-sim.exe on Windows: libvcn.dll is loaded as
//	the host loads it, its batch files are run by the command interpreter
//	through system(), and the test translator, a Windows program, records
//	what it received. The installation and the part directories hold blanks,
//	as they do on users' machines ("Program Files").

#include "host_session_support.h"

namespace cadtest {
namespace {

// A path in the form Windows programs write it: absolute, with '\'.
std::string windowsPath(const fs::path &path) { return fs::absolute(path).make_preferred().string(); }

// The imports are run through the real command interpreter, with blanks in the installation and
// part directories so that a value quoted wrongly would fall apart into several arguments. As in
// the tests on other platforms, a test installs the test translator, sets the environment, calls
// runHost and then compares the recorded arguments and environment with the output, the journal
// and the files left. SetUp must restore WINDIR after the base fixture has run, because the search
// path the batch files write begins with it.
class ImportThroughCmd : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        install_ = work_ / "Program Files" / "Velkor";
        parts_ = work_ / "my parts";
        // The directory has to exist for its short form to be obtainable; the Pro/ENGINEER test
        // depends on that.
        fs::create_directories(parts_);
        // The fixture clears WINDIR; the system keeps it in SystemRoot too.
        windir_ = std::getenv("SystemRoot") ? std::getenv("SystemRoot") : "";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty system directory.
        ASSERT_FALSE(windir_.empty());
        ::setenv("WINDIR", windir_.c_str(), 1);
    }

    fs::path install_, parts_;
    std::string windir_;
};

TEST_F(ImportThroughCmd, CatiaV4FoundThroughTheInstallationInBatchMode)
{
    fs::path bin = install_ / "commonfiles/CAD/Spatial/iop/NT_VC11_64_DLL/code/bin";
    installTranslator(bin, "vcncatia.exe");
    ::setenv("VELKOR182_DIR", windowsPath(install_ / "v182x").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    std::string parts = windowsPath(parts_);

    ASSERT_TRUE(runHost("/clear\n~CATIAIN,wing,," + parts + ",SURF,,1,1\n", true));
    // The part directory contains a blank, yet path and file name arrive as one argument.
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{parts + "\\wing.CATpart", "wing.hgf",
                                                             "SURFACES", "HGF", "BLANK", "NOAN"}));
    std::string root = windowsPath(install_);
    EXPECT_EQ(recorded("CNEXTOUTPUT"), "NULL");
    EXPECT_EQ(recorded("CATDefaultEnvironment"), "VELKOR_SpatialCADReader");
    EXPECT_EQ(recorded("PSDIR"), root + "\\KORAP\\CADIntegration\\Parasolid\\winx64");
    // The search path exactly as the batch file set it.
    EXPECT_EQ(recorded("PATH"), windir_ + ";" + windir_ + "\\system32;" + windowsPath(bin) + ";" + root +
                                    "\\commonfiles\\CAD\\Acis\\winx64;" + root +
                                    "\\KORAP\\CADIntegration\\Parasolid\\winx64;" + root +
                                    "\\v182x\\bin\\winx64\\;" + path_ + ";");
    // The translator is given the bare name wing.hgf, so it must run in the host's directory for
    // the result to be found there.
    EXPECT_EQ(recorded("cwd"), fs::current_path().string());

    std::string text = output();
    EXPECT_TRUE(contains(text, "     VELKOR Connection for Catia V4 \n"));
    EXPECT_TRUE(contains(text, "test translator: wing.hgf written\n"));   // from conn.out
    EXPECT_TRUE(contains(text, "translated part wing.hgf\n"));            // read back
    EXPECT_FALSE(contains(text, "*** ERROR"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'wing',hgf\n/COM,translated part wing.hgf\n)FINISH\n"));
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\ntranslator.record\nwing.hgf\n");
}

TEST_F(ImportThroughCmd, ProEngineerGetsTheShortFormOfThePartDirectory)
{
    installTranslator(install_ / "pro", "parametric1.exe");
    ::setenv("VELKOR182_DIR", windowsPath(install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ::setenv("PATH", (windowsPath(install_ / "pro") + ";" + path_).c_str(), 1);
    std::string parts = windowsPath(parts_);

    ASSERT_TRUE(runHost("/clear\n~PROEIN,bracket,," + parts + "\n", false));
    std::vector<std::string> arguments = recordedArguments();
    // Stops here when the count is wrong, because the lines below index up to element 7.
    ASSERT_EQ(arguments.size(), 8u) << readFile("translator.record");
    EXPECT_EQ(arguments[0], "pro_wait");
    EXPECT_EQ(arguments[3], "-FILE:bracket");
    // The text after "-PATH:" cannot be compared with a fixed value, since the file system chooses
    // the short name. It is checked by its properties instead: no blank, a closing backslash, and
    // the right directory behind it.
    std::string shortPath = arguments[5].substr(std::string("-PATH:").size());
    EXPECT_EQ(arguments[5].rfind("-PATH:", 0), 0u);
    // Needs a volume that keeps short names; on one that does not, the blank in "my parts" would
    // remain.
    EXPECT_EQ(shortPath.find(' '), std::string::npos);
    EXPECT_EQ(shortPath.back(), '\\');
    // Created through the long name and looked up through the short one, so finding it proves that
    // both lead to the same directory.
    writeFile(parts_ / "marker.txt", "");
    EXPECT_TRUE(fs::exists(shortPath + "marker.txt")) << shortPath;
    EXPECT_EQ(arguments[7], "-VELVER:182");
    EXPECT_TRUE(contains(journal(), ")/INPUT,'bracket',hgf\n/COM,translated part bracket.hgf\n"));
    EXPECT_TRUE(fs::exists("bracket.hgf"));
    EXPECT_EQ(workingFiles().find(".bat"), std::string::npos);
}

TEST_F(ImportThroughCmd, ProEngineerKeepsTheLongFormOfAMissingDirectory)
{
    installTranslator(install_ / "pro", "parametric1.exe");
    ::setenv("VELKOR182_DIR", windowsPath(install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ::setenv("PATH", (windowsPath(install_ / "pro") + ";" + path_).c_str(), 1);
    // Never created, so the system has no short name to offer for it.
    std::string missing = windowsPath(work_ / "no such parts");

    ASSERT_TRUE(runHost("/clear\n~PROEIN,bracket,," + missing + "\n", false));
    std::vector<std::string> arguments = recordedArguments();
    ASSERT_EQ(arguments.size(), 8u) << readFile("translator.record");
    // The fallback keeps the closing backslash, and the value stays one argument in spite of its
    // blanks. The import goes on; the long form is merely reported.
    EXPECT_EQ(arguments[5], "-PATH:" + missing + "\\");
    EXPECT_TRUE(contains(output(), "No short form of the directory " + missing + "\\: the long form is used"));
}

TEST_F(ImportThroughCmd, NxProbedThenTranslatedFromAPartDirectory)
{
    installTranslator(install_ / "nx/ugii", "ug_inspect.exe");
    installTranslator(install_ / "v182/vcn/bin/ug/winx64", "velconug.exe");
    ::setenv("UGII_BASE_DIR", windowsPath(install_ / "nx").c_str(), 1);
    ::setenv("VELKOR182_DIR", windowsPath(install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ::setenv("TEST_UG_INSPECT", "NX 10.0.0.24", 1);

    std::string parts = windowsPath(parts_);

    ASSERT_TRUE(runHost("/clear\n~UGIN,gear,," + parts + ",sol,2-4\n", false));
    ::unsetenv("TEST_UG_INSPECT");
    // A directory in the command adds -d, with a closing backslash after a path that holds a
    // blank. The backslash must not swallow the arguments from -t on.
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"-f", "gear", "-d", parts + "\\", "-t", "SOLIDS",
                                                             "-l", "2-4", "-n", "1"}));
    std::string text = output();
    EXPECT_TRUE(contains(text, "NX VERSION       : NX 10.0\n"));
    EXPECT_TRUE(contains(text, "test translator: gear.hgf written\n"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'gear',hgf\n/COM,translated part gear.hgf\n)FINISH\n"));
    EXPECT_EQ(workingFiles().find("velddaug.tmp"), std::string::npos);
    EXPECT_EQ(workingFiles().find("vcnug182.bat"), std::string::npos);
}

// The I-DEAS script is a command script that starts the test translator
// with the arguments it was given.
TEST_F(ImportThroughCmd, QuotedValuesEndingInABackslashReachTheProgramWhole)
{
    fs::path scripts = install_ / "v71/vcn/bin/sdrc8/winx64";
    installTranslator(scripts, "vcnIdeas.exe");
    // %~dp0 is the script's own directory and %* passes the arguments on as they were quoted. The
    // name has no extension, and by the usual order of PATHEXT .EXE is tried before .CMD, so the
    // script starts the translator and not itself.
    writeFile(scripts / "vcnIdeas.cmd", "@\"%~dp0vcnIdeas\" %*\n");
    ::setenv("VELKOR71_DIR", windowsPath(install_ / "v71").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ASSERT_TRUE(runHost("/clear\n~IDEASIN,model,,,C:\\ideas\\\n", true));
    // Windows programs read a backslash before a quote as an escaped quote. Written plainly as
    // "C:\ideas\", the value would run on into -model.
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"-sdrc", "C:\\ideas\\", "-model", "model"}));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'model',hgf,\n/COM,translated part model.hgf\n"));

    // Removed so that the arguments read next can only come from the second import.
    fs::remove("translator.record");
    installTranslator(install_ / "sat", "vcncatia.exe");
    ::setenv("SAT_EXEC_DIR", windowsPath(install_ / "sat").c_str(), 1);
    std::string parts = windowsPath(parts_);
    // Here the backslash comes from the part type, which ends up last in the quoted path of the
    // part. A type that is given keeps its spelling, CATPart, unlike the default CATpart.
    ASSERT_TRUE(runHost("/clear\n~CATIAIN,wing,CATPart\\," + parts + "\n", true));
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{parts + "\\wing.CATPart\\", "wing.hgf",
                                                             "SOLIDS", "HGF"}));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'wing',hgf\n/COM,translated part wing.hgf\n"));
}

// Values from the environment with characters the command interpreter
// reads as syntax reach the translator as they are.
TEST_F(ImportThroughCmd, EnvironmentValuesWithSyntaxCharactersStayValues)
{
    // An ampersand outside quotes separates two commands, so a search path written carelessly into
    // the batch file would be cut after "R".
    fs::path tools = work_ / "R&D tools" / "bin";
    installTranslator(tools, "parametric1.exe");
    ::setenv("VELKOR182_DIR", windowsPath(install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ::setenv("PATH", (windowsPath(tools) + ";" + path_).c_str(), 1);
    ASSERT_TRUE(runHost("/clear\n~PROEIN,bracket\n", false));
    EXPECT_EQ(recordedArguments().at(3), "-FILE:bracket");
    // The directory must come through whole, up to its semicolon, after the batch file has set
    // PATH again.
    EXPECT_TRUE(contains(recorded("PATH"), windowsPath(tools) + ";"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'bracket',hgf\n/COM,translated part bracket.hgf\n"));

    fs::remove("translator.record");
    // vcncatia.exe is not installed below VELKOR182_DIR, which is still set, so the connection has
    // to find it through SAT_EXEC_DIR.
    installTranslator(install_ / "sat", "vcncatia.exe");
    ::setenv("SAT_EXEC_DIR", windowsPath(install_ / "sat").c_str(), 1);
    ::setenv("VEL_CATDefaultEnvironment", "R&D|x 50%", 1);
    // VEL_CATDefaultEnvironment replaces the default value. It holds & and |, which split a
    // command line, and a single %, which a batch file would drop unless it is doubled.
    ASSERT_TRUE(runHost("/clear\n~CATIAIN,wing\n", true));
    EXPECT_EQ(recorded("CATDefaultEnvironment"), "R&D|x 50%");
    EXPECT_TRUE(contains(journal(), ")/INPUT,'wing',hgf\n"));
    EXPECT_FALSE(contains(output(), "*** ERROR"));
}

TEST_F(ImportThroughCmd, HostilePartNameNeverReachesTheInterpreter)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", windowsPath(install_ / "sat").c_str(), 1);

    ASSERT_TRUE(runHost("~SATIN,x\" & echo pwned > owned.txt & \"\n", false));
    EXPECT_TRUE(contains(output(), " *** ERROR ***\nThe part name may not contain the character \"\n"));
    // The exact list rules out owned.txt, a batch file and translator.record together: the refusal
    // comes before anything is written or started.
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\n");
}

} // namespace
} // namespace cadtest
