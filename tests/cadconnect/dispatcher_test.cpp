// dispatcher_test.cpp -- the CAD import command end to end against the
// recording host: command words, batch mode, the clear check per file
// type, the launch with the test translator, conn.out, the read-back, the
// plot table, and the refusal of text that would be command syntax.

#include "cad_test_support.h"

#include "dispatcher.h"
#include "import_request.h"

namespace cadtest {
namespace {

// Drives connectCad with command lines and compares what the recording host saw with what is left
// on disk. A command first sends the three query commands below, then has its word matched, its
// fields parsed, the database checked, the translator launched, and the result read back and
// plotted; each test stops this chain at a chosen point or follows it to the end. A command list
// equal to kBatchModeQuery therefore means that nothing was read back or plotted. The request and
// command fields live outside the fixture, so tests that look at them reset them or check that
// they were emptied.
const std::vector<std::string> kBatchModeQuery = {"/NOPR", ")_ZRD=RDINQR(10)", "/GO"};

class Dispatcher : public CadTest {
protected:
    int run(const std::string &command) { return vcn::connectCad(command.c_str()); }

    // installAcis --
    //   Installs the ACIS translator in its fallback directory.
    void installAcis()
    {
        installTranslator(work_ / "sat", "vcnsat.exe");
        ::setenv("SAT_EXEC_DIR", windowsStyle((work_ / "sat").string()).c_str(), 1);
    }
    std::vector<std::string> commandsAfterQuery() const
    {
        // The offset is capped at the list's size, so a run that sent fewer than three commands
        // gives an empty list and no iterator past the end. Iterators do not convert to strings,
        // so the braces pick the range constructor.
        return {host.commands.begin() + std::min<size_t>(3, host.commands.size()),
                host.commands.end()};
    }
};

TEST_F(Dispatcher, CommandWordsAndAlternatesSelectTheirSystem)
{
    struct Case {
        const char *command;
        int cadCode;
    };
    // With no part name every parser refuses, so each stops after its own.
    const Case cases[] = {
        {"~PROEIN", 82},  {"~DPRO", 82},    {"~PARAIN", 94},   {"~dpara", 94},
        {"~UGIN", 86},    {"~SATIN", 91},   {"~DSAT", 91},     {"~CATIAIN", 95},
        {"~DCATIA", 95},  {"~CAT5IN", 231}, {"~DCAT5", 231},   {"~IDEASIN", 96},
        {"~DIdeas", 96},  {"~satin,", 91},
    };
    for (const Case &c : cases) {
        host.clear();
        // The request outlives a run, so without the reset a word that selects nothing could pass
        // on the code of the case before it.
        vcn::importRequest().cadCode = 0;
        EXPECT_EQ(run(c.command), 1) << c.command;
        EXPECT_EQ(vcn::importRequest().cadCode, c.cadCode) << c.command;
        EXPECT_EQ(host.commands, kBatchModeQuery) << c.command;
        // Other messages are allowed, since the parser may complain about the missing part name;
        // only the unknown-word message would be wrong.
        for (const auto &message : host.messages)
            EXPECT_EQ(message.text.find("is not valid"), std::string::npos) << c.command;
    }
}

TEST_F(Dispatcher, UnknownOrMalformedWordsAreNotValid)
{
    struct Case {
        const char *command;
        const char *message;
    };
    // The word runs from the ~ to the comma and is reported in capitals. A blank before the comma
    // stays part of it, hence the two spaces after PROEIN, and a line without a leading ~ gives an
    // empty word.
    const Case cases[] = {
        {"~PROEIN ,bracket", "The command PROEIN  is not valid"},
        {"~dug,part", "The command DUG is not valid"},
        {"~UG", "The command UG is not valid"},
        {"SATIN,part", "The command  is not valid"},
        {"~,part", "The command  is not valid"},
        {"~", "The command  is not valid"},
        {"", "The command  is not valid"},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(run(c.command), 1);
        ASSERT_EQ(host.messages.size(), 1u) << c.command;
        EXPECT_EQ(host.messages[0].level, 3);
        EXPECT_EQ(host.messages[0].text, c.message);
        // The batch-mode query is made even for a word that turns out to be unknown.
        EXPECT_EQ(host.commands, kBatchModeQuery);
        EXPECT_EQ(host.callsTo("cVelGetValue"), std::vector<std::string>{"PARM,_ZRD,VALUE"});
    }
}

TEST_F(Dispatcher, TraceLinesUnderDebug)
{
    ::setenv("DEBUG", "", 1);
    run("~NOPE,x");
    // The comparison is exact, so the refusal of the word goes to the host's messages and not into
    // the printed output.
    EXPECT_EQ(host.output, "\nVelkorConnectCad: BEGIN ... \n\ncadinfo: ~NOPE,x\n\n");
}

TEST_F(Dispatcher, ClearCheckByFileType)
{
    struct Case {
        const char *command;
        std::vector<std::string> queries;   // after the batch mode query
        double value;                       // every query answers this
        bool refused;
    };
    // The default file type asks for one item, where 0.9 still counts as empty and 1.9 does not.
    // File type 1 asks for the highest keypoint, line, area and volume numbers, where 0.5 passes
    // and 1.0 is refused. All four are asked even though the first already answers 1.0.
    const Case cases[] = {
        {"~SATIN,part", {"COMMON,,IGES_TOL,,INT,5"}, 1.9, true},
        {"~SATIN,part", {"COMMON,,IGES_TOL,,INT,5"}, 0.9, false},
        {"~SATIN,part,,,,1", {"KP,,NUM,MAX", "LINE,,NUM,MAX", "AREA,,NUM,MAX", "VOLU,,NUM,MAX"}, 0.5,
         false},
        {"~SATIN,part,,,,1", {"KP,,NUM,MAX", "LINE,,NUM,MAX", "AREA,,NUM,MAX", "VOLU,,NUM,MAX"}, 1.0,
         true},
    };
    for (const Case &c : cases) {
        host.clear();
        for (const char *item : {"COMMON,,IGES_TOL,,INT,5", "KP,,NUM,MAX", "LINE,,NUM,MAX",
                                 "AREA,,NUM,MAX", "VOLU,,NUM,MAX"})
            setValue(item, c.value);
        EXPECT_EQ(run(c.command), 1);  // no translator: the launch is refused
        std::vector<std::string> queries = host.callsTo("cVelGetValue");
        // Drops the batch-mode query, which comes before the clear check.
        queries.erase(queries.begin());
        EXPECT_EQ(queries, c.queries) << c.command << " " << c.value;
        // The return value is 1 either way here, so only the message tells a refused clear check
        // from a refused launch.
        bool refused = !host.messages.empty() &&
                       host.messages[0].text ==
                           "Current geometry must be cleared (/CLEAR) before importing";
        EXPECT_EQ(refused, c.refused) << c.command << " " << c.value;
        if (refused) {
            EXPECT_EQ(host.callsTo("cVelSendErrorMessage")[0].substr(0, 2), "3,");
        }
        // The QUERY line is printed for the single-item check but not for the four maximum
        // numbers.
        EXPECT_EQ(host.output.find("QUERY = COMMON,,IGES_TOL,,INT,5\n") != std::string::npos,
                  c.queries.size() == 1);
        EXPECT_EQ(host.commands, kBatchModeQuery);
    }
}

TEST_F(Dispatcher, GeomImportSkipsTheClearCheckAndTheReadBackButPlots)
{
    installTranslator(work_ / "pro", "parametric1");
    ::setenv("PATH", ((work_ / "pro").string() + ":" + path_).c_str(), 1);
    // A value that would stop an import of file type 0; file type 2 must not even ask for it.
    setValue("COMMON,,IGES_TOL,,INT,5", 5.0);
    EXPECT_EQ(run("~PROEIN,bracket,,,,2"), 0);
    EXPECT_EQ(host.callsTo("cVelGetValue"), std::vector<std::string>{"PARM,_ZRD,VALUE"});
    // No /INPUT and no FINISH come first, because there is no result file to read back.
    EXPECT_EQ(commandsAfterQuery(),
              (std::vector<std::string>{")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}));
    EXPECT_EQ(recordedArguments().back(), "-VELVER:182");
    EXPECT_EQ(workFiles(), "pro\ntranslator.record\n");
}

TEST_F(Dispatcher, AcisImportReadsTheResultAndPlots)
{
    installAcis();
    EXPECT_EQ(run("~SATIN,body,,,WIRE"), 0);
    EXPECT_EQ(commandsAfterQuery(),
              (std::vector<std::string>{")/INPUT,'body',hgf", ")FINISH", ")/PREP7", ")/VIEW,,1,2,3",
                                        ")LPLOT"}));
    EXPECT_EQ(host.callsTo("share_error"), std::vector<std::string>{"1002,0"});
    // conn.out is missing from the list, so it is removed outside batch mode too.
    EXPECT_EQ(workFiles(), "body.hgf\nsat\ntranslator.record\n");
    EXPECT_EQ(readFile("body.hgf"), "/COM,translated part body.hgf\n");
    // The parsed fields are shared between commands; leftovers could be taken for fields of a
    // later, shorter command.
    for (const std::string &field : vcn::commandFields()) EXPECT_EQ(field, "");
}

TEST_F(Dispatcher, BatchModeEchoesConnOutAndSkipsThePlot)
{
    installAcis();
    setBatchMode(true);
    EXPECT_EQ(run("~SATIN,body,,,ALL"), 0);
    EXPECT_NE(host.output.find("test translator: body.hgf written\n"), std::string::npos);
    EXPECT_EQ(host.callsTo("cVel_printf").back(), "test translator: body.hgf written\n");
    // Batch mode ends the sequence at /PREP7, without /VIEW and a plot command.
    EXPECT_EQ(commandsAfterQuery(),
              (std::vector<std::string>{")/INPUT,'body',hgf", ")FINISH", ")/PREP7"}));
    EXPECT_EQ(workFiles(), "body.hgf\nsat\ntranslator.record\n");
}

TEST_F(Dispatcher, ConnOutIsEchoedEvenWhenTheLauncherRefuses)
{
    setBatchMode(true);
    std::string longLine(300, 'x');
    writeFile("conn.out", "left over\n" + longLine + "\n");
    // No CATIA translator is installed, so the launch is refused, and conn.out can only be the
    // file written above.
    EXPECT_EQ(run("~CATIAIN,wing"), 1);
    std::vector<std::string> printed = host.callsTo("cVel_printf");
    // One query line, one short line and two pieces of the long one: 300 characters split into 254
    // and 46, with the newline on the last piece.
    ASSERT_EQ(printed.size(), 4u);  // the query, then the pieces of at most 254 characters
    EXPECT_EQ(printed[1], "left over\n");
    EXPECT_EQ(printed[2], std::string(254, 'x'));
    EXPECT_EQ(printed[3], std::string(46, 'x') + "\n");
    EXPECT_FALSE(fs::exists("conn.out"));
    EXPECT_EQ(host.commands, kBatchModeQuery);

    host.clear();
    EXPECT_EQ(run("~CATIAIN,wing"), 1);  // nothing to echo
    // The first run deleted conn.out, so only the query's own line is printed.
    EXPECT_EQ(host.callsTo("cVel_printf").size(), 1u);
}

TEST_F(Dispatcher, AaaImportGoesThroughTheAuxiliaryFile)
{
    installAcis();
    std::string auxiliary;
    // body.aux exists only while the host reads it, so its text has to be caught from inside the
    // command.
    host.onCommand = [&](const std::string &line) {
        if (line == ")/INP,'body',aux") auxiliary = readFile("body.aux");
        return 0;
    };
    EXPECT_EQ(run("~SATIN,body,,,SOLIDS,1"), 0);
    EXPECT_EQ(auxiliary, "/AUX15\nXHGF,'body.aaa',-flavor_ACIS\n/INP\n");
    EXPECT_EQ(commandsAfterQuery(), (std::vector<std::string>{")/INP,'body',aux", ")FINISH",
                                                              ")/PREP7", ")/VIEW,,1,2,3", ")APLOT"}));
    EXPECT_EQ(workFiles(), "body.aaa\nsat\ntranslator.record\n");
}

TEST_F(Dispatcher, FilesThatCannotBeWrittenStopTheImport)
{
    installAcis();
    // A directory of that name makes opening the file for writing fail, whatever the user's
    // permissions.
    fs::create_directory("body.aux");
    EXPECT_EQ(run("~SATIN,body,,,SOLIDS,1"), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "Unable to write the file body.aux");
    EXPECT_EQ(commandsAfterQuery(), std::vector<std::string>{});
    // The translator had already run: the auxiliary file is written after the translation, and its
    // result is kept.
    EXPECT_TRUE(fs::exists("body.aaa"));

    host.clear();
    fs::create_directory("vcnsat182.bat");
    // Clears the first run's record, so that its absence below proves the translator was not
    // started.
    fs::remove("translator.record");
    EXPECT_EQ(run("~SATIN,part"), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "Unable to write the batch file vcnsat182.bat");
    // Cleaning up after the failure must not delete it, although removing an empty directory by
    // name would succeed.
    EXPECT_TRUE(fs::is_directory("vcnsat182.bat"));
    EXPECT_FALSE(fs::exists("translator.record"));
}

TEST_F(Dispatcher, PlotTable)
{
    struct Case {
        int cadCode;
        const char *entities;
        const char *plot;
    };
    // The choice depends on system and entities together: ALL plots lines for code 86 but areas
    // for 91, SOLIDS plots volumes for 86 but areas for 231, and codes 82 and 96 plot areas even
    // for WIRE.
    const Case cases[] = {
        {86, "SOLIDS", ")VPLOT"},  {86, "SURFACES", ")APLOT"}, {86, "WIRE", ")LPLOT"},
        {86, "ALL", ")LPLOT"},     {91, "WIRE", ")LPLOT"},     {91, "ALL", ")APLOT"},
        {94, "SURFACES", ")APLOT"}, {95, "WIRE", ")LPLOT"},    {231, "SOLIDS", ")APLOT"},
        {82, "WIRE", ")APLOT"},    {96, "WIRE", ")APLOT"},
    };
    for (const Case &c : cases) {
        vcn::ImportRequest request;
        request.cadCode = c.cadCode;
        request.entities = c.entities;
        EXPECT_STREQ(vcn::plotCommand(request), c.plot) << c.cadCode << " " << c.entities;
    }
}

TEST_F(Dispatcher, HostilePartNameIsRefusedBeforeAnythingIsWritten)
{
    installAcis();
    EXPECT_EQ(run("~SATIN,x\" & echo pwned > owned.txt & \""), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "The part name may not contain the character \"");
    EXPECT_EQ(host.commands, kBatchModeQuery);
    // Neither a batch file nor owned.txt appears, so the name was refused before it reached a
    // command line.
    EXPECT_EQ(workFiles(), "sat\n");
}

TEST_F(Dispatcher, EveryTextALauncherWritesIsChecked)
{
    struct Case {
        const char *command;
        const char *message;
    };
    // Each line puts one forbidden character into one field. The fourth field after the word
    // depends on the system: a start command for PROEIN, the Ideas directory for IDEASIN. A tab
    // has no visible form, so it is reported by its code, 0x09.
    const Case cases[] = {
        {"~SATIN,a|b", "The part name may not contain the character |"},
        {"~SATIN,a,s<t", "The part type may not contain the character <"},
        {"~SATIN,a,sat,d:\\%TEMP%", "The directory may not contain the character %"},
        {"~CATIAIN,a^b", "The part name may not contain the character ^"},
        {"~PROEIN,a,,,start>x", "The start command may not contain the character >"},
        {"~IDEASIN,a,,,c:\\ideas\"x", "The Ideas directory may not contain the character \""},
        {"~UGIN,a,,d:\\p\tq", "The directory may not contain the control character 0x09"},
    };
    for (const Case &c : cases) {
        host.clear();
        EXPECT_EQ(run(c.command), 1);
        ASSERT_FALSE(host.messages.empty()) << c.command;
        EXPECT_EQ(host.messages.back().text, c.message);
        EXPECT_EQ(host.commands, kBatchModeQuery);
    }
    // Checked once after the loop, as a file written by any of the cases would still be there.
    EXPECT_EQ(workFiles(), "");
}

} // namespace
} // namespace cadtest
