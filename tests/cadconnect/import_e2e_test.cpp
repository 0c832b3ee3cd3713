// import_e2e_test.cpp --
//
//	CAD imports through velkor-sim with libvcn loaded as the host loads it
//	and the test translator standing in for the real ones: the batch file
//	runs with the environment and arguments the launcher writes, the result
//	is read back, conn.out is echoed in batch mode, and nothing of the
//	connection's own is left in the working directory.

#include "host_session_support.h"

namespace cadtest {
namespace {

// Whole imports are run through the host, from the typed command to the model read back. A test
// installs the test translator under the name and directory where the connection looks for a real
// one, points the environment there and calls runHost. It then compares what the translator
// recorded, what the host printed and journaled, and which files remain. Installing and setting
// the environment must come before runHost, and a later run in the same test replaces the output
// and journal of the earlier one.
class ImportThroughHost : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        install_ = work_ / "install";
    }

    // Lies outside the current directory, so installed programs do not show up in workingFiles().
    fs::path install_;
};

TEST_F(ImportThroughHost, CatiaV4FoundThroughTheInstallationInBatchMode)
{
    // commonfiles is a neighbour of the version directory: VELKOR182_DIR names install/v182x, and
    // the connection goes one level up from there to find this path.
    fs::path bin = install_ / "commonfiles/CAD/Spatial/iop/NT_VC11_64_DLL/code/bin";
    installTranslator(bin, "vcncatia.exe");
    ::setenv("VELKOR182_DIR", (install_ / "v182x").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    ::setenv("WINDIR", "/windows", 1);

    // SURF is expanded to SURFACES, the empty field 5 selects HGF, and the two 1s add BLANK and
    // NOAN. No file wing.CATpart exists; the path is handed on without a check.
    ASSERT_TRUE(runHost("/clear\n~CATIAIN,wing,,d:\\parts,SURF,,1,1\n", true));
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"d:\\parts\\wing.CATpart", "wing.hgf",
                                                             "SURFACES", "HGF", "BLANK", "NOAN"}));
    std::string root = install_.string();
    EXPECT_EQ(recorded("CNEXTOUTPUT"), "NULL");
    EXPECT_EQ(recorded("CATDefaultEnvironment"), "VELKOR_SpatialCADReader");
    EXPECT_EQ(recorded("CATUserSettingPath"), "CSIDL_APPDATA\\DassaultSystemes\\CATSettings");
    EXPECT_EQ(recorded("PSDIR"), root + "\\KORAP\\CADIntegration\\Parasolid\\winx64");
    EXPECT_EQ(recorded("P_SCHEMA"), root + "\\KORAP\\CADIntegration\\Parasolid\\PSchema");
    // The search path as the batch file sets it, in the native form.
    EXPECT_EQ(recorded("PATH"), "/windows:/windows/system32:" + bin.string() + ":" + root +
                                    "/commonfiles/CAD/Acis/winx64:" + root +
                                    "/KORAP/CADIntegration/Parasolid/winx64:" + root +
                                    "/v182x/bin/linux/:" + path_);

    std::string text = output();
    EXPECT_TRUE(contains(text, "     VELKOR Connection for Catia V4 \n"));
    EXPECT_TRUE(contains(text, "test translator: wing.hgf written\n"));   // from conn.out
    EXPECT_TRUE(contains(text, "translated part wing.hgf\n"));            // read back
    EXPECT_FALSE(contains(text, "*** ERROR"));
    std::string lines = journal();
    // The journal writes a backslash twice, hence four in this literal for the one that was typed.
    // The sequence also fixes the order: the result is read before FINISH and /PREP7.
    EXPECT_TRUE(contains(lines, "~CATIAIN,wing,,d:\\\\parts,SURF,,1,1\n/NOPR\n)_ZRD=RDINQR(10)\n/GO\n"
                                ")/INPUT,'wing',hgf\n/COM,translated part wing.hgf\n)FINISH\n"
                                ")/PREP7\n"));
    // In batch mode the import stops after /PREP7, without setting a view or plotting.
    EXPECT_FALSE(contains(lines, "/VIEW"));
    // The comparison is exact, so a batch file or conn.out left behind would fail it.
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\ntranslator.record\nwing.hgf\n");
}

TEST_F(ImportThroughHost, AcisThroughTheFallbackDirectoryPlotsOutsideBatchMode)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", windowsStyle((install_ / "sat").string()).c_str(), 1);

    // The 1 in field 5 asks for the solid model form: the result is body.aaa and the format word
    // is ZEV in place of HGF.
    ASSERT_TRUE(runHost("/clear\n~dsat,body,sab,,wire,1\n", false));
    std::string here = fs::current_path().string();
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{here + "\\body.sab", "body.aaa", "WIRE", "ZEV"}));
    std::string text = output();
    // With neither variable set, the connection says so and goes on to SAT_EXEC_DIR instead of
    // giving up.
    EXPECT_TRUE(contains(text, " VELKOR182_DIR and/or VELKOR_SYSDIR are not set\n"));
    EXPECT_TRUE(contains(text, "test translator: body.aaa written\n"));
    EXPECT_TRUE(contains(text, "This host cannot read solid model files: body.aaa was not read."));
    std::string lines = journal();
    // A solid model file is not read by /INPUT directly. The connection writes body.aux with the
    // /AUX15 and XHGF commands, has the host read that, and removes it, as the file list below
    // shows.
    EXPECT_TRUE(contains(lines, ")/INP,'body',aux\n/AUX15\nXHGF,'body.aaa',-flavor_ACIS\n/INP\n"));
    // The plot command follows the entities: WIRE gives LPLOT here, and SOLIDS gives VPLOT in the
    // NX test.
    EXPECT_TRUE(contains(lines, ")FINISH\n)/PREP7\n)/VIEW,,1,2,3\n)LPLOT\n"));
    // The plot is the host's own file.
    EXPECT_EQ(workingFiles(),
              "body.aaa\ninput.txt\njournal.txt\noutput.txt\ntranslator.record\nvelkor001.svg\n");
}

TEST_F(ImportThroughHost, ParasolidThroughItsFallbackWithScaleAndUnits)
{
    installTranslator(install_ / "para", "vcnpara.exe");
    ::setenv("PARA_EXEC_DIR", (install_ / "para").c_str(), 1);
    // Has to exist before the run, since the type is found by probing and the import is refused
    // when neither spelling is there.
    writeFile("gear.xmt_txt", "");

    // The 2 stands in the entity field and means SURFACES by the common rule; for NX it would be
    // WIRE.
    ASSERT_TRUE(runHost("/clear\n~PARAIN,gear,,,2,,1,IN\n", true));
    std::string here = fs::current_path().string();
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{here + "\\gear.xmt_txt", "gear.hgf",
                                                             "SURFACES", "HGF", "SCALE",
                                                             "UNITS_INCH"}));
    EXPECT_TRUE(contains(output(), "test translator: gear.hgf written\n"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'gear',hgf\n/COM,translated part gear.hgf\n"));
    EXPECT_EQ(workingFiles(),
              "gear.hgf\ngear.xmt_txt\ninput.txt\njournal.txt\noutput.txt\ntranslator.record\n");
}

TEST_F(ImportThroughHost, NxProbedThenTranslatedAndPlottedAsSolids)
{
    // The same test program plays two parts: ug_inspect, which is asked for the version, and
    // velconug, which translates.
    installTranslator(install_ / "nx/ugii", "ug_inspect");
    installTranslator(install_ / "v182/vcn/bin/ug/linux", "velconug");
    ::setenv("UGII_BASE_DIR", (install_ / "nx").c_str(), 1);
    ::setenv("VELKOR182_DIR", (install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    ::setenv("TEST_UG_INSPECT", "NX 10.0.0.24", 1);

    ASSERT_TRUE(runHost("/clear\n~UGIN,gear,,,sol,2-4\n", false));
    ::unsetenv("TEST_UG_INSPECT");
    // These are the arguments of the translating run, not of the probe. There is no -d, because
    // the command names no directory.
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"-f", "gear", "-t", "SOLIDS", "-l", "2-4", "-n", "1"}));
    std::string text = output();
    EXPECT_TRUE(contains(text, "\nIMPORTING UG PART: gear\nLAYERS           : 2-4\n"
                               "ENTITIES         : SOLIDS ONLY\nNEUTRAL FORMAT\n"
                               "NX VERSION       : NX 10.0\n"));
    EXPECT_TRUE(contains(text, "test translator: gear.hgf written\n"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'gear',hgf\n/COM,translated part gear.hgf\n)FINISH\n"
                                    ")/PREP7\n)/VIEW,,1,2,3\n)VPLOT\n"));
    // Neither the file of the version probe nor the batch file may survive the import.
    EXPECT_EQ(workingFiles().find("velddaug.tmp"), std::string::npos);
    EXPECT_EQ(workingFiles().find("vcnug182.bat"), std::string::npos);
    EXPECT_TRUE(fs::exists("gear.hgf"));
}

TEST_F(ImportThroughHost, ProEngineerStartedThroughTheSearchPath)
{
    // This directory is reachable through PATH alone, so the bare command name parametric1 has to
    // be resolved by the search path.
    installTranslator(install_ / "pro", "parametric1");
    ::setenv("VELKOR182_DIR", (install_ / "v182").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "linux", 1);
    ::setenv("PATH", ((install_ / "pro").string() + ":" + path_).c_str(), 1);

    ASSERT_TRUE(runHost("/clear\n~PROEIN,bracket,,c:\\work\\cad\n", false));
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"pro_wait", "-g:no_graphics", "-i:rpc_input",
                                        "-FILE:bracket", "-TYPE:prt", "-PATH:c:\\work\\cad\\",
                                        "-GT:0", "-VELVER:182"}));
    EXPECT_TRUE(contains(output(), "     Pro/E Command:     parametric1\n"));
    EXPECT_TRUE(contains(journal(), ")/INPUT,'bracket',hgf\n/COM,translated part bracket.hgf\n"
                                    ")FINISH\n)/PREP7\n)/VIEW,,1,2,3\n)APLOT\n"));
    EXPECT_TRUE(fs::exists("bracket.hgf"));
    EXPECT_EQ(workingFiles().find(".bat"), std::string::npos);
}

TEST_F(ImportThroughHost, IdeasResultReadFromTheModelDirectory)
{
    // I-DEAS is looked up below VELKOR71_DIR, not VELKOR182_DIR, and its program is a script.
    installTranslator(install_ / "v71/vcn/bin/sdrc8/winx64", "vcnIdeas.cmd");
    ::setenv("VELKOR71_DIR", (install_ / "v71").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    fs::create_directory(install_ / "models");
    std::string models = windowsStyle((install_ / "models").string());

    ASSERT_TRUE(runHost("/clear\n~IDEASIN,housing,," + models + ",c:\\ideas\n", true));
    EXPECT_EQ(recordedArguments(), (std::vector<std::string>{"-sdrc", "c:\\ideas", "-model",
                                                             models + "\\housing"}));
    // Stepping by 2 passes over both the backslash found and the one just inserted; a smaller step
    // would find the inserted one again and never end.
    std::string journaled = models + "\\";  // the journal doubles every backslash
    for (size_t at = 0; (at = journaled.find('\\', at)) != std::string::npos; at += 2)
        journaled.insert(at, 1, '\\');
    // The translator leaves the result beside the model, so /INPUT needs the directory as its
    // third value. For the same reason housing.hgf is absent from the working files below.
    EXPECT_TRUE(contains(journal(), ")/INPUT,'housing',hgf," + journaled +
                                        "\n/COM,translated part housing.hgf\n)FINISH\n)/PREP7\n"));
    EXPECT_TRUE(fs::exists(install_ / "models/housing.hgf"));
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\ntranslator.record\n");
}

TEST_F(ImportThroughHost, PartNameThatLeavesTheWorkingDirectoryIsRefused)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", (install_ / "sat").c_str(), 1);
    // The two files stand for what an import could touch: the .aux file is written for the solid
    // model form and the .hgf file is read back.
    writeFile(work_ / "victim/important.aux", "precious\n");
    writeFile(work_ / "victim/important.hgf", "/COM,not to be read\n");

    // One command uses the solid model form and / in the name, the other the neutral form and \. A
    // refused command does not change the exit status of the host.
    ASSERT_TRUE(runHost("~SATIN,../../victim/important,,,,1\n~SATIN,..\\victim\\important\n",
                        false));
    EXPECT_TRUE(contains(output(), " *** ERROR ***\nThe part name may not contain the character /\n"));
    EXPECT_TRUE(contains(output(), " *** ERROR ***\nThe part name may not contain the character \\\n"));
    // The text /INP is also the start of /INPUT, so this rules out both ways of reading a file.
    EXPECT_FALSE(contains(journal(), "/INP"));
    EXPECT_EQ(readFile(work_ / "victim/important.aux"), "precious\n");
    // Without translator.record in the list, the translator was not started either.
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\n");
}

TEST_F(ImportThroughHost, QuotedDirectoryEndingInABackslashReachesTheScriptWhole)
{
    installTranslator(install_ / "v71/vcn/bin/sdrc8/winx64", "vcnIdeas.cmd");
    ::setenv("VELKOR71_DIR", (install_ / "v71").c_str(), 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);

    ASSERT_TRUE(runHost("/clear\n~IDEASIN,model,,,C:\\ideas\\\n", true));
    // A backslash right before a closing quote can be taken as escaping it, which would join this
    // value with -model and what follows. Four separate arguments show that it did not.
    EXPECT_EQ(recordedArguments(),
              (std::vector<std::string>{"-sdrc", "C:\\ideas\\", "-model", "model"}));
    // No model directory was given, so the third value of /INPUT is empty but its comma remains.
    EXPECT_TRUE(contains(journal(), ")/INPUT,'model',hgf,\n/COM,translated part model.hgf\n"));
}

TEST_F(ImportThroughHost, FailedTranslationLeavesAnErrorAndNoModel)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", (install_ / "sat").c_str(), 1);
    ASSERT_TRUE(runHost("/clear\n~SATIN,part\n", false));
    ASSERT_TRUE(contains(journal(), ")/INPUT,'part',hgf\n"));
    std::string part = readFile("part.hgf");
    // Makes the first result clearly older than the second run, so an untouched file cannot pass
    // for a fresh one.
    fs::last_write_time("part.hgf", fs::last_write_time("part.hgf") - std::chrono::hours(1));

    // The second translation fails without a word: the old part stays the
    // user's file and is not read again.
    ::setenv("TEST_EXIT", "3", 1);
    ::setenv("TEST_RESULT", "none", 1);
    runHost("/clear\n~SATIN,part\n", false);
    EXPECT_TRUE(contains(output(), " *** ERROR ***\nThe translation failed: " +
                                       (install_ / "sat").string() +
                                       "\\vcnsat.exe (exit status 3) left part.hgf as it was\n"));
    // The first run did journal an /INPUT, so its absence shows both that the journal was begun
    // anew and that the old result was not read.
    EXPECT_FALSE(contains(journal(), "/INPUT"));
    EXPECT_FALSE(contains(journal(), "/PREP7"));
    EXPECT_FALSE(contains(journal(), "PLOT"));
    EXPECT_EQ(readFile("part.hgf"), part);
}

TEST_F(ImportThroughHost, BatchAndAuxiliaryFilesNeverWriteThroughALink)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", (install_ / "sat").c_str(), 1);
    writeFile(work_ / "victim/target.txt", "mine\n");
    // The links carry the names the connection itself is about to write: its batch file and, for
    // the solid model form, the auxiliary file. The 1 in the command is needed to reach the
    // second.
    fs::create_symlink(work_ / "victim/target.txt", "vcnsat182.bat");
    fs::create_symlink(work_ / "victim/target.txt", "body.aux");

    ASSERT_TRUE(runHost("/clear\n~SATIN,body,,,,1\n", true));
    EXPECT_TRUE(contains(journal(), ")/INP,'body',aux\n/AUX15\nXHGF,'body.aaa',-flavor_ACIS\n"));
    EXPECT_EQ(readFile(work_ / "victim/target.txt"), "mine\n");
    // symlink_status looks at the link and not at its target, so even a dangling link left behind
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status("vcnsat182.bat")));
    EXPECT_FALSE(fs::exists(fs::symlink_status("body.aux")));
}

TEST_F(ImportThroughHost, HostilePartNameIsRefused)
{
    installTranslator(install_ / "sat", "vcnsat.exe");
    ::setenv("SAT_EXEC_DIR", (install_ / "sat").c_str(), 1);

    // The quote would end the quoted value in the batch file and turn the rest of the name into
    // commands, so the name is refused before a batch file is written.
    ASSERT_TRUE(runHost("~SATIN,x\" & echo pwned > owned.txt & \"\n", false));
    EXPECT_TRUE(contains(output(),
                         " *** ERROR ***\nThe part name may not contain the character \"\n"));
    EXPECT_EQ(workingFiles(), "input.txt\njournal.txt\noutput.txt\n");
    EXPECT_FALSE(fs::exists(install_ / "sat/owned.txt"));
}

} // namespace
} // namespace cadtest
