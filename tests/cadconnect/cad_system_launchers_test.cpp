// cad_system_launchers_test.cpp -- the Pro/ENGINEER, I-DEAS and NX
// launchers against the recording host, with the test translator standing
// in for the CAD systems, NX's inspection program and its translator.

#include "cad_test_support.h"

#include "dispatcher.h"
#include "import_request.h"
#include "launchers.h"

namespace cadtest {
namespace {

// Checks what the launchers write, start, print and read back. A fixture's SetUp copies the test
// translator to where its launcher looks and sets the variables leading there; a test then goes
// through run or calls the launch function directly with a request. The evidence is the batch text
// copied while the translator ran, the arguments in translator.record, and the commands, messages
// and output held by host. The record and the host's lists carry over between runs of one test, so
// a second run has to clear them or search for its own entries.
class CadSystemLaunchers : public CadTest {
protected:
    // Takes the whole command path, so host.commands opens with the three commands of the
    // batch-mode query, which the tests below skip or count.
    int run(const std::string &command) { return vcn::connectCad(command.c_str()); }
};

class ProEngineer : public CadSystemLaunchers {
protected:
    void SetUp() override
    {
        // Has to come first: the base SetUp unsets the connection variables and saves the PATH
        // that TearDown restores.
        CadSystemLaunchers::SetUp();
        installTranslator(work_ / "pro", "parametric1");
        // Without VELKOR_SYSDIR the host item runs into the first inherited
        // one, so that one is a dummy.
        ::setenv("PATH", ("first:" + (work_ / "pro").string()).c_str(), 1);
        ::setenv("VELKOR182_DIR", "D", 1);
        // The batch file is gone once the import ends, so its text can only be checked through the
        // copy made while the translator runs.
        watchBatch("vcnpro182.bat");
    }
};

TEST_F(ProEngineer, StartLineWithAndWithoutDirectory)
{
    EXPECT_EQ(run("~PROEIN,bracket,prt,c:\\work\\cad"), 0);
    std::string path = (work_ / "pro").string();
    EXPECT_EQ(seenBatch("vcnpro182.bat"),
              "\nset PATH=D\\bin\\first:" + path + ";\n\n\"parametric1\" pro_wait -g:no_graphics "
              "-i:rpc_input -FILE:bracket -TYPE:prt -PATH:c:\\work\\cad\\ -GT:0 -VELVER:182 ");
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"pro_wait", "-g:no_graphics", "-i:rpc_input",
                                        "-FILE:bracket", "-TYPE:prt", "-PATH:c:\\work\\cad\\",
                                        "-GT:0", "-VELVER:182"}));
    EXPECT_NE(std::find(host.commands.begin(), host.commands.end(), ")/INPUT,'bracket',hgf"),
              host.commands.end());

    // Without this the first run's arguments could still be read below. The host is not cleared,
    // which is why the read-back commands are looked up with find instead of by position.
    fs::remove("translator.record");
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    EXPECT_EQ(run("~PROEIN,bracket,asm,,,1,1"), 0);
    EXPECT_EQ(seenBatch("vcnpro182.bat"),
              "\nset PATH=D\\bin\\winx64\\;first:" + path + ";\n\n\"parametric1\" pro_wait "
              "-g:no_graphics -i:rpc_input -FILE:bracket -TYPE:asm -GT:1 -VELVER:182 -ASM");
    EXPECT_EQ(recordedArguments().back(), "-ASM");
    EXPECT_NE(std::find(host.commands.begin(), host.commands.end(), ")/INP,'bracket',aux"),
              host.commands.end());
    // bracket.hgf is left from the first import and bracket.aaa from the second; the batch file
    // and bracket.aux must not remain.
    EXPECT_EQ(workFiles(), "bracket.aaa\nbracket.hgf\npro\ntranslator.record\nvcnpro182.bat.seen\n");
}

class Ideas : public CadSystemLaunchers {
protected:
    void SetUp() override
    {
        CadSystemLaunchers::SetUp();
        // Installed under forward slashes while VELKOR71_DIR is given with backslashes, so the
        // launch has to cope with the Windows form to reach it.
        installTranslator(work_ / "v71/vcn/bin/sdrc8/winx64", "vcnIdeas.cmd");
        ::setenv("VELKOR71_DIR", windowsStyle((work_ / "v71").string()).c_str(), 1);
        ::setenv("VELKOR_SYSDIR", "winx64", 1);
        watchBatch("vcnideas.bat");
    }
};

TEST_F(Ideas, ScriptAndModelPaths)
{
    // The translated housing.hgf is written here and not in the working directory, so the
    // directory must exist before the import.
    fs::create_directory("models");
    std::string models = windowsStyle((work_ / "models").string());
    EXPECT_EQ(run("~IDEASIN,housing,," + models + ",c:\\ideas"), 0);
    std::string script = windowsStyle((work_ / "v71").string()) + "\\vcn\\bin\\sdrc8\\winx64\\vcnIdeas";
    EXPECT_EQ(seenBatch("vcnideas.bat"), "\"" + script + ".cmd\" -sdrc \"c:\\ideas\" -model \"" +
                                             models + "\\housing\"");
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"-sdrc", "c:\\ideas", "-model",
                                                             models + "\\housing"}));
    EXPECT_TRUE(fs::exists("models/housing.hgf"));
    // Starts after the three query commands. As a directory was given, /INPUT names it in a third
    // field, closed by a backslash.
    EXPECT_EQ(std::vector<std::string>(host.commands.begin() + 3, host.commands.end()),
              (std::vector<std::string>{")/INPUT,'housing',hgf," + models + "\\", ")FINISH",
                                        ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}));
    EXPECT_FALSE(fs::exists("vcnideas.bat"));
}

TEST_F(Ideas, RunResult256StopsTheImport)
{
    ::setenv("TEST_EXIT", "1", 1);
    // The run result is a POSIX wait status, which holds the exit code in its second byte: exit
    // code 1 gives 1 * 256 = 256, exit code 2 gives 512.
    EXPECT_EQ(run("~IDEASIN,housing,,,c:\\ideas"), 1);
    // Only the batch-mode query was sent, so nothing was read back after the failed run.
    EXPECT_EQ(host.commands.size(), 3u);
    ::setenv("TEST_EXIT", "2", 1);  // only 256 counts as failed
    EXPECT_EQ(run("~IDEASIN,housing,,,c:\\ideas"), 0);
}

TEST_F(Ideas, MissingEnvironmentIsRefused)
{
    ::setenv("VELKOR_SYSDIR", "", 1);
    vcn::ImportRequest request;
    // One missing variable is enough for the refusal, since VELKOR71_DIR still has the fixture's
    // value.
    EXPECT_EQ(vcn::VcnIdeasLaunch(request), 1);
    EXPECT_EQ(host.output, "\n *** Warning:\n VELKOR environment variables:\n"
                           " VELKOR71_DIR and/or VELKOR_SYSDIR are not set\n");
    EXPECT_EQ(workFiles(), "v71\n");
}

class Nx : public CadSystemLaunchers {
protected:
    void SetUp() override
    {
        CadSystemLaunchers::SetUp();
        // An NX import starts two programs: ug_inspect reports the version, then velconug
        // translates. Both are the same test translator under different names.
        installTranslator(work_ / "nx/ugii", "ug_inspect");
        installTranslator(work_ / "v182/vcn/bin/ug/linux", "velconug");
        ::setenv("UGII_BASE_DIR", (work_ / "nx").c_str(), 1);
        ::setenv("VELKOR182_DIR", (work_ / "v182").c_str(), 1);
        ::setenv("VELKOR_SYSDIR", "linux", 1);
        ::setenv("PATH", "P", 1);
        request.partName = "gear";
        request.entities = "ALL";
    }
    std::string translator() const
    {
        // The launcher appends its part with backslashes to VELKOR182_DIR as it was set, so the
        // expected path mixes both separators.
        return (work_ / "v182").string() + "\\vcn\\bin\\ug\\linux\\velconug";
    }
    // Shared by the launches of one test, and the launcher may change it, as it does with the
    // directory.
    vcn::ImportRequest request;
};

TEST_F(Nx, VersionsAcceptedAndRefused)
{
    struct Case {
        const char *line;            // null: the probe prints nothing
        bool explicitDirectory;      // VELCONUG_EXE_DIR set
        int result;
        const char *says;
    };
    // Major and minor number are taken from the text after NX, and a lone "NX 9" counts as 9.0.
    // Without VELCONUG_EXE_DIR, 8.5 is refused and 9.0 accepted; with it, even 7.5 and the 0.0 of
    // a silent probe pass. "Version 12" has no NX to search from, so it gets a message of its own.
    const Case cases[] = {
        {"NX 10.0.0.24 (build 1)", false, 0, "NX VERSION       : NX 10.0\n"},
        {"NX 8.5.3", false, 1, "\nUG version 8.5 is not supported.\n"},
        {"Siemens NX V7.5.2", true, 0, "NX VERSION       : NX 7.5\n"},
        {nullptr, true, 0, "NX VERSION       : NX 0.0\n"},
        {nullptr, false, 1, "\nUG version 0.0 is not supported.\n"},
        {"Version 12", false, 1, "\nNX version no. not available.\n"},
        {"NX 9", false, 0, "NX VERSION       : NX 9.0\n"},
    };
    for (const Case &c : cases) {
        host.clear();
        if (c.line) {
            ::setenv("TEST_UG_INSPECT", c.line, 1);
        } else {
            ::unsetenv("TEST_UG_INSPECT");
        }
        if (c.explicitDirectory) {
            ::setenv("VELCONUG_EXE_DIR", (work_ / "v182/vcn/bin/ug/linux").c_str(), 1);
        } else {
            ::unsetenv("VELCONUG_EXE_DIR");
        }
        EXPECT_EQ(vcn::VcnUGLaunch(request), c.result) << (c.line ? c.line : "(none)");
        EXPECT_NE(host.output.find(c.says), std::string::npos) << host.output;
        // Neither working file may remain, whether the version was accepted or refused.
        EXPECT_FALSE(fs::exists("velddaug.tmp"));
        EXPECT_FALSE(fs::exists("vcnug182.bat"));
    }
}

TEST_F(Nx, EnvironmentRefusals)
{
    ::unsetenv("UGII_BASE_DIR");
    EXPECT_EQ(vcn::VcnUGLaunch(request), 1);
    EXPECT_EQ(host.output, "\nUGII_BASE_DIR is not defined.\n");

    host.clear();
    ::setenv("UGII_BASE_DIR", "/x & touch pwned", 1);
    // This refusal arrives as a host error message, unlike the two printed ones around it.
    EXPECT_EQ(vcn::VcnUGLaunch(request), 1);
    EXPECT_EQ(host.messages.back().text,
              "The NX installation directory (UGII_BASE_DIR) may not contain the character &");

    host.clear();
    ::setenv("UGII_BASE_DIR", (work_ / "nx").c_str(), 1);
    ::unsetenv("VELKOR182_DIR");
    ::setenv("TEST_UG_INSPECT", "NX 11.0", 1);
    EXPECT_EQ(vcn::VcnUGLaunch(request), 1);
    EXPECT_EQ(host.output, "\nVELKOR182 is not available.\n");
    // The record can only come from the version probe, so VELKOR182_DIR is checked after it. No
    // file "pwned" is listed, so the text after the & was not run as a command.
    EXPECT_EQ(workFiles(), "nx\ntranslator.record\nv182\n");
}

TEST_F(Nx, DirectoryLayersAndTheBatchFileKeptUnderDebug)
{
    ::setenv("TEST_UG_INSPECT", "NX 10.0.0.24", 1);
    ::setenv("UGII_ROOT_DIR", "U", 1);
    ::setenv("WINDIR", "W", 1);
    ::setenv("DEBUG", "", 1);
    // The trailing blanks and backslash are trimmed, and the trimmed form is stored back into the
    // request.
    request.directory = "d:\\parts\\  ";
    request.layerFirst = 3;
    request.layerLast = 7;
    request.fileType = 1;
    EXPECT_EQ(vcn::VcnUGLaunch(request), 0);
    EXPECT_EQ(request.directory, "d:\\parts");
    std::string command = "\"" + translator() + "\" -f gear -d \"d:\\parts\\\\\" -t ALL -l 3-7 ";
    EXPECT_EQ(readFile("vcnug182.bat"), "\nset PATH=W;W\\system32;U;" + (work_ / "nx").string() +
                                            "\\nxbin;" + (work_ / "v182").string() +
                                            "\\bin\\linux\\;P;\n\n" + command);
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"-f", "gear", "-d", "d:\\parts\\",
                                                             "-t", "ALL", "-l", "3-7"}));
    // Traces the parsing: the number after "NX " is cut at its first dot, leaving 10 as version
    // and .0.0.24, whose first number is revision 0. Only the start of the output is compared, as
    // more follows.
    std::string nxProbe = "strBuf: NX 10.0.0.24\nstrPtr: 10.0.0.24\ntoken: .0.0.24\n"
                          "strPtr: 10\nNX Version: 10 Revision: 0\ndda_exe: velconug\n";
    EXPECT_EQ(host.output.substr(0, nxProbe.size()), nxProbe);
    EXPECT_NE(host.output.find("\nexec_cmd: " + command + "\n"
                               "\nIMPORTING UG PART: gear\n"
                               "LAYERS           : 3-7\n"
                               "ENTITIES         : ALL\n"
                               "SOLID FORMAT\n"
                               "NX VERSION       : NX 10.0\n"),
              std::string::npos);

    host.clear();
    fs::remove("translator.record");
    ::unsetenv("DEBUG");
    request.directory = "";
    // A last layer of 0 means a single layer: the option becomes 4-4 and the printout shows just
    // 4. File type 0 also adds -n 1, which file type 1 did not.
    request.layerFirst = 4;
    request.layerLast = 0;
    request.fileType = 0;
    request.entities = "WIRE";
    EXPECT_EQ(vcn::VcnUGLaunch(request), 0);
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"-f", "gear", "-t", "WIRE", "-l",
                                                             "4-4", "-n", "1"}));
    EXPECT_NE(host.output.find("LAYER            : 4\nENTITIES         : WIREFRAME ONLY\n"
                               "NEUTRAL FORMAT\n"),
              std::string::npos);
    // The file kept by the debug run was still there, so this run must have removed it.
    EXPECT_FALSE(fs::exists("vcnug182.bat"));
}

TEST_F(Nx, NothingSelectedEndsTheImportWithTheWarning)
{
    ::setenv("TEST_UG_INSPECT", "NX 12.0", 1);
    EXPECT_EQ(run("~UGIN,nothing,,,surfaces"), 1);
    EXPECT_NE(host.output.find("\n*** WARNING: No entity to process;\n"
                               "             You may want to select other geometry type.\n"),
              std::string::npos);
    // Just the batch-mode query: the warning ends the import before any read-back.
    EXPECT_EQ(host.commands.size(), 3u);
    EXPECT_FALSE(fs::exists("velconug.err"));

    host.clear();
    // Same directory and options with another part, so the earlier warning must not carry over
    // into this import.
    EXPECT_EQ(run("~UGIN,gear,,,surfaces"), 0);
    EXPECT_EQ(std::vector<std::string>(host.commands.begin() + 3, host.commands.end()),
              (std::vector<std::string>{")/INPUT,'gear',hgf", ")FINISH", ")/PREP7",
                                        ")/VIEW,,1,2,3", ")APLOT"}));
    EXPECT_EQ(recordedArguments().back(), "1");
}

} // namespace
} // namespace cadtest
