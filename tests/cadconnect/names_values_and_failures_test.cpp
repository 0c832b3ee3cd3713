// names_values_and_failures_test.cpp --
//
//	What keeps a CAD import inside what the user named: part names that
//	are file names of the working directory, bare arguments without blanks
//	or options, host command texts without quotes or comments, quoted
//	values that reach the program whole, environment values that stay
//	values, batch and auxiliary files that never write through a link, and
//	translations that failed never counted as done. Every translator is
//	installed, so that a refusal that let anything run would show.

#include "cad_test_support.h"

#include <sys/stat.h>

#include "dispatcher.h"

namespace cadtest {
namespace {

// The three host commands a launch sends before anything else. Comparing host.commands with the
// whole list proves that nothing followed them, and an import's own commands begin at index 3.
const std::vector<std::string> kBatchModeQuery = {"/NOPR", ")_ZRD=RDINQR(10)", "/GO"};

// One input and the exact error it must give. EnvironmentValuesReachTheTranslatorAsValues also
// uses it, and there command holds a value for an environment variable instead of a CAD command.
struct Refusal {
    const char *command;
    const char *message;
};

class NamesValuesAndFailures : public CadTest {
protected:
    // important.aux is the sentinel for names that try to leave the working directory: its ending
    // is the one a solid file import uses for its auxiliary file, so a name that slipped through
    // could overwrite it. The empty bracket.x_t stands ready for the ~PARAIN,bracket case.
    void SetUp() override
    {
        CadTest::SetUp();
        installEverySystem();
        writeFile("victim/important.aux", "precious\n");
        writeFile("bracket.x_t", "");
    }
    // Returns the status of connectCad, 0 for an import that went through and 1 for a refused or
    // failed one. The temporary string from placed lives until the call has returned, so its
    // c_str() stays valid throughout.
    int run(const std::string &command) { return vcn::connectCad(placed(command).c_str()); }
    // placed --
    //   The text with each "@W@" replaced by the working directory.
    std::string placed(std::string text) const
    {
        // The search resumes where the replacement was put in, so this relies on a working
        // directory whose path does not itself hold "@W@". With /tmp/w as that directory,
        // "@W@/sat" becomes "/tmp/w/sat".
        for (size_t at = 0; (at = text.find("@W@", at)) != std::string::npos;)
            text.replace(at, 3, work_.string());
        return text;
    }

    // expectRefused --
    //   Expects the command refused with exactly this level-3 error before
    //   anything was written, run or shown, and nothing sent to the host
    //   but the batch mode query.
    void expectRefused(const Refusal &c)
    {
        SCOPED_TRACE(c.command);
        // The recorded host data outlives a command, so without this the count of one message
        // below would include those of earlier cases.
        host.clear();
        // The listing names only the entries of the working directory itself. A change inside
        // victim would not show in it, which is why the sentinel's text is checked separately at
        // the end.
        std::string before = workFiles();
        EXPECT_EQ(run(c.command), 1);
        // ASSERT protects the index below. It leaves only this helper, so a loop in the calling
        // test still goes on to its next case.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].level, 3);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.commands, kBatchModeQuery);
        EXPECT_EQ(host.output, "");
        EXPECT_EQ(workFiles(), before);
        EXPECT_EQ(readFile("victim/important.aux"), "precious\n");
    }
    // expectLaunchRefused --
    //   Expects the command refused with this level-3 error after the
    //   launch began, with nothing read back and no translator run.
    void expectLaunchRefused(const std::string &command, const std::string &message)
    {
        // Unlike expectRefused, this does not compare the file listing, because the launch has
        // already begun. Callers check for themselves the files that matter to them.
        SCOPED_TRACE(command);
        host.clear();
        EXPECT_EQ(run(command), 1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].level, 3);
        // The message goes through placed, so an expected text may name the working directory as
        // "@W@".
        EXPECT_EQ(host.messages[0].text, placed(message));
        EXPECT_EQ(host.commands, kBatchModeQuery);
        // A program with ug_inspect in its name may run before the refusal, but no translator may.
        // An empty record passes too, so callers that need proof that nothing ran also check that
        // translator.record does not exist.
        for (const std::string &program : recordedPrograms())
            EXPECT_NE(program.find("ug_inspect"), std::string::npos) << program;
    }
};

TEST_F(NamesValuesAndFailures, PartNamesAreFileNamesOfTheWorkingDirectory)
{
    // The refused forms are both separators, a drive letter with a colon, and the two directory
    // names. "." and ".." hold no forbidden character and so need a check of their own. A 1 in the
    // fifth field asks for the solid file, the form that goes through an .aux file like the
    // sentinel.
    const Refusal cases[] = {
        {"~SATIN,../../../victim/important,,,,1", "The part name may not contain the character /"},
        {"~UGIN,/some/where/other", "The part name may not contain the character /"},
        {"~CATIAIN,..\\..\\victim\\important,,,,1",
         "The part name may not contain the character \\"},
        {"~CAT5IN,c:important", "The part name may not contain the character :"},
        {"~PARAIN,..", "The part name may not be .."},
        {"~PROEIN,.", "The part name may not be ."},
        {"~IDEASIN,victim\\important,,,c:\\ideas",
         "The model name may not contain the character \\"},
    };
    for (const Refusal &c : cases) expectRefused(c);

    // A directory field still names the directory the part comes from.
    EXPECT_EQ(run("~SATIN,important,aux,victim"), 0);
    // Directory and name are joined with a backslash, and the type "aux" becomes the ending:
    // victim, important and aux give victim\important.aux. Here the sentinel is the part being
    // read, and it must still come through unchanged.
    EXPECT_EQ(recordedArguments().front(), "victim\\important.aux");
    EXPECT_EQ(readFile("victim/important.aux"), "precious\n");
}

TEST_F(NamesValuesAndFailures, BareArgumentsTakeNoBlankAndNoOption)
{
    // These two systems get the name as a bare word, as in -FILE:bracket or -f bracket. A blank
    // would split "-FILE:a b" into two arguments, and a leading - could be taken for an option.
    // The systems that quote the name accept blanks, as "my part (rev 3)" in the ordinary names
    // test shows.
    const Refusal cases[] = {
        {"~PROEIN,a b", "The part name may not contain a blank"},
        {"~PROEIN,-x", "The part name may not begin with -"},
        {"~PROEIN,a,p t", "The part type may not contain a blank"},
        {"~PROEIN,a,-PATH:x", "The part type may not begin with -"},
        {"~UGIN,a b", "The part name may not contain a blank"},
        {"~UGIN,-n", "The part name may not begin with -"},
    };
    for (const Refusal &c : cases) expectRefused(c);
}

TEST_F(NamesValuesAndFailures, HostCommandTextsTakeNoQuoteAndNoComment)
{
    // The name ends up between quotes in a host command such as )/INPUT,'bracket',hgf, where a
    // second ' would end it early. The name x'! holds both characters, and the quote is the one
    // reported. For I-DEAS the directory is checked as well, since it follows the name in that
    // same command.
    const Refusal cases[] = {
        {"~SATIN,a'b", "The part name may not contain the character '"},
        {"~SATIN,x'!", "The part name may not contain the character '"},
        {"~CATIAIN,x!", "The part name may not contain the character !"},
        {"~PARAIN,a!b", "The part name may not contain the character !"},
        {"~PROEIN,it's", "The part name may not contain the character '"},
        {"~UGIN,x'y", "The part name may not contain the character '"},
        {"~IDEASIN,m!,,,c:\\ideas", "The model name may not contain the character !"},
        {"~IDEASIN,m,,d:\\it's,c:\\ideas", "The directory may not contain the character '"},
    };
    for (const Refusal &c : cases) expectRefused(c);
}

TEST_F(NamesValuesAndFailures, QuotedValuesEndingInABackslashReachTheProgramWhole)
{
    // Checks the same value twice: as it is written in the batch file, and as the program receives
    // it once the command line has been split into arguments.
    struct Case {
        const char *command;
        const char *batchFile;
        const char *written;                  // in the batch file's command line
        std::vector<std::string> arguments;   // as the program received them
    };
    const Case cases[] = {
        {"~IDEASIN,model,,,C:\\ideas\\", "vcnideas.bat", " -sdrc \"C:\\ideas\\\\\" -model \"model\"",
         {"-sdrc", "C:\\ideas\\", "-model", "model"}},
        {"~CATIAIN,wing,CATPart\\,d:\\parts", "vcncatia182.bat",
         " \"d:\\parts\\wing.CATPart\\\\\" \"wing.hgf\" SOLIDS HGF",
         {"d:\\parts\\wing.CATPart\\", "wing.hgf", "SOLIDS", "HGF"}},
        {"~SATIN,wing,sat\\\\,d:\\parts", "vcnsat182.bat",
         " \"d:\\parts\\wing.sat\\\\\\\\\" \"wing.hgf\" SOLIDS HGF",
         {"d:\\parts\\wing.sat\\\\", "wing.hgf", "SOLIDS", "HGF"}},
        // The short form of a directory with a blank is quoted (there is
        // none on POSIX).
        {"~PROEIN,bracket,,c:\\my parts", "vcnpro182.bat", " -PATH:\"c:\\my parts\\\\\" -GT:0 ",
         {"pro_wait", "-g:no_graphics", "-i:rpc_input", "-FILE:bracket", "-TYPE:prt",
          "-PATH:c:\\my parts\\", "-GT:0", "-VELVER:182"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        host.clear();
        // The test translator appends to its record, so the arguments of the previous case must go
        // first.
        fs::remove("translator.record");
        // Must come before the run: the launcher removes its batch file afterwards, and the copy
        // made by the running translator is what seenBatch reads.
        watchBatch(c.batchFile);
        EXPECT_EQ(run(c.command), 0);
        EXPECT_NE(seenBatch(c.batchFile).find(c.written), std::string::npos)
            << seenBatch(c.batchFile);
        EXPECT_EQ(recordedArguments(), c.arguments);
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(NamesValuesAndFailures, EnvironmentValuesReachTheTranslatorAsValues)
{
    // A real directory with & in its name, put on PATH below, so that the character comes from an
    // ordinary setting.
    fs::create_directories("R&D/bin");
    ::setenv("PATH", (work_ / "R&D/bin").c_str(), 1);
    ::setenv("VEL_CATDefaultEnvironment", "R&D|50%", 1);
    watchBatch("vcncatia182.bat");
    EXPECT_EQ(run("~CATIAIN,wing"), 0);
    std::string batch = seenBatch("vcncatia182.bat");
    // Inside set "NAME=value" the characters & and | are plain text, but a % would still be
    // expanded, so it is doubled: 50% is written 50%%.
    EXPECT_NE(batch.find("\nset \"CATDefaultEnvironment=R&D|50%%\"\n"), std::string::npos) << batch;
    EXPECT_NE(batch.find(placed(";@W@/R&D/bin;\"\n")), std::string::npos) << batch;
    // The translator sees the single % again, so the doubling exists only in the batch file.
    EXPECT_EQ(recorded("CATDefaultEnvironment"), "R&D|50%");
    std::string path = recorded("PATH");
    // Takes the last entry of the colon-separated PATH. If there is no colon, rfind gives npos,
    // and npos + 1 wraps to 0, so the whole value is compared.
    EXPECT_EQ(path.substr(path.rfind(':') + 1), placed("@W@/R&D/bin"));

    // A quote inside the value would end the quoted form, and the & after it would then separate
    // commands. A line feed would end the set line itself. Neither can be written as a plain
    // value, so the launch is refused.
    const Refusal refusals[] = {
        {"a\"b&c", "The value for CATDefaultEnvironment cannot be written into the batch file: "
                   "it holds both \" and &"},
        {"a\nb", "The value for CATDefaultEnvironment may not contain the control character 0x0A"},
    };
    for (const Refusal &c : refusals) {
        ::setenv("VEL_CATDefaultEnvironment", c.command, 1);
        // The successful run above left a record. With it gone, a missing file after the refusal
        // proves that no program was started for this value.
        fs::remove("translator.record");
        expectLaunchRefused("~CATIAIN,wing", c.message);
        EXPECT_FALSE(fs::exists("translator.record"));
    }
    ::unsetenv("VEL_CATDefaultEnvironment");
    ::setenv("PATH", "\"C:\\quoted\";R&D", 1);
    // PATH takes the same check as the CATIA setting, here with a launcher that does not write
    // that setting. The refusal must leave no batch file behind.
    expectLaunchRefused("~SATIN,wing", "The value for PATH cannot be written into the batch file: "
                                       "it holds both \" and &");
    EXPECT_FALSE(fs::exists("vcnsat182.bat"));
}

TEST_F(NamesValuesAndFailures, FailedTranslationIsNeverDone)
{
    // One run of a translator whose exit status and result are set through TEST_EXIT and
    // TEST_RESULT. A null message marks the case that must succeed.
    struct Case {
        const char *name;
        const char *command;
        const char *exitStatus;
        const char *result;     // TEST_RESULT
        const char *previous;   // the result file the user had, or null
        const char *message;    // null: the import goes through
    };
    // The result file decides, not the exit status: status 0 without a file fails, while status 1
    // with a freshly written file passes. In "the same text again" the new text equals the old, so
    // only the file's time can tell that it was written. For nosuchcommand the translator never
    // runs, so TEST_EXIT has no effect and 127 is the shell's own status for a command it cannot
    // find.
    const Case cases[] = {
        {"failing", "~SATIN,body", "3", "none", nullptr,
         "The translation failed: @W@/sat\\vcnsat.exe (exit status 3) did not write body.hgf"},
        {"silent", "~SATIN,body", "0", "none", nullptr,
         "The translation failed: @W@/sat\\vcnsat.exe (exit status 0) did not write body.hgf"},
        {"empty", "~SATIN,body", "0", "empty", nullptr,
         "The translation failed: @W@/sat\\vcnsat.exe (exit status 0) wrote an empty body.hgf"},
        {"old part kept", "~SATIN,body", "2", "none", "/COM,the old part\n",
         "The translation failed: @W@/sat\\vcnsat.exe (exit status 2) left body.hgf as it was"},
        {"solid file", "~SATIN,body,,,,1", "1", "none", nullptr,
         "The translation failed: @W@/sat\\vcnsat.exe (exit status 1) did not write body.aaa"},
        {"the same text again", "~SATIN,body", "1", "", "/COM,translated part body.hgf\n",
         nullptr},
        {"ideas", "~IDEASIN,body,,@W@/models,c:\\ideas", "0", "none", nullptr,
         "The translation failed: @W@/v71\\vcn\\bin\\sdrc8\\linux\\vcnIdeas.cmd (exit status 0) "
         "did not write @W@/models\\body.hgf"},
        {"nx", "~UGIN,body", "4", "none", nullptr,
         "The translation failed: @W@/inst/v182x\\vcn\\bin\\ug\\linux\\velconug (exit status 4) "
         "did not write body.hgf"},
        {"no start command", "~PROEIN,body,,,nosuchcommand", "0", "", nullptr,
         "The translation failed: nosuchcommand (exit status 127) did not write body.hgf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.clear();
        // Both possible results are removed, so that a file left by an earlier case cannot pass
        // for this one's.
        fs::remove("body.hgf");
        fs::remove("body.aaa");
        if (c.previous) {
            writeFile("body.hgf", c.previous);
            // A file the user had is older than any translation.
            fs::last_write_time("body.hgf",
                                fs::last_write_time("body.hgf") - std::chrono::hours(1));
        }
        ::setenv("TEST_EXIT", c.exitStatus, 1);
        ::setenv("TEST_RESULT", c.result, 1);
        int result = run(c.command);
        if (c.message == nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(host.messages.empty());
            // Index 3 is the first command after the query, here the read-back of the result. at()
            // throws instead of reading past the end if it was never sent.
            EXPECT_EQ(host.commands.at(3), ")/INPUT,'body',hgf");
            continue;
        }
        EXPECT_EQ(result, 1);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].level, 3);
        EXPECT_EQ(host.messages[0].text, placed(c.message));
        // After a failure the host must not be told to read anything, not even the older body.hgf
        // that is still there.
        EXPECT_EQ(host.commands, kBatchModeQuery);
        if (c.previous) {
            EXPECT_EQ(readFile("body.hgf"), c.previous);
        }
        EXPECT_FALSE(fs::exists("body.aux"));
    }
}

TEST_F(NamesValuesAndFailures, NoFileIsWrittenThroughALink)
{
    writeFile("outside/target.txt", "mine\n");
    // The links carry the names the import itself writes to: the batch file in both runs, and
    // body.aux in the solid file run. Opening either one plainly would overwrite target.txt.
    fs::create_symlink("outside/target.txt", "vcnsat182.bat");
    fs::create_symlink("outside/target.txt", "body.aux");
    EXPECT_EQ(run("~SATIN,body"), 0);
    EXPECT_EQ(run("~SATIN,body,,,,1"), 0);
    EXPECT_EQ(readFile("outside/target.txt"), "mine\n");
    // symlink_status looks at the link itself. A plain exists would follow it and answer for the
    // target, which is meant to survive.
    EXPECT_FALSE(fs::exists(fs::symlink_status("vcnsat182.bat")));
    EXPECT_FALSE(fs::exists(fs::symlink_status("body.aux")));
    EXPECT_TRUE(host.messages.empty());

    // A directory or special file of that name is left as it is.
    fs::remove("translator.record");
    // Writing a file below that name makes vcnsat182.bat a directory that is not empty, so its
    // content can show that it was left alone.
    writeFile("vcnsat182.bat/inside.txt", "kept\n");
    expectLaunchRefused("~SATIN,body", "Unable to write the batch file vcnsat182.bat");
    EXPECT_EQ(readFile("vcnsat182.bat/inside.txt"), "kept\n");
    fs::remove_all("vcnsat182.bat");
    // Opening a FIFO for writing normally waits for a reader, so a launcher that merely tried to
    // open it would hang here instead of reporting the error.
    ASSERT_EQ(::mkfifo("vcnsat182.bat", 0600), 0);
    expectLaunchRefused("~SATIN,body", "Unable to write the batch file vcnsat182.bat");
    EXPECT_TRUE(fs::is_fifo("vcnsat182.bat"));
    EXPECT_FALSE(fs::exists("translator.record"));
}

TEST_F(NamesValuesAndFailures, ImportThatCannotStartIsAnError)
{
    struct Case {
        const char *command;
        const char *batchFile;
    };
    // A case for each import command, with the batch file that its launcher writes. The I-DEAS
    // name carries no 182.
    const Case cases[] = {
        {"~CATIAIN,bracket,,d:\\parts,SURF", "vcncatia182.bat"},
        {"~CAT5IN,bracket", "vcncatia5182.bat"},
        {"~SATIN,bracket", "vcnsat182.bat"},
        {"~PARAIN,bracket", "vcnpara182.bat"},
        {"~PROEIN,bracket", "vcnpro182.bat"},
        {"~IDEASIN,bracket,,,c:\\ideas", "vcnideas.bat"},
        {"~UGIN,bracket", "vcnug182.bat"},
    };
    for (const Case &c : cases) {
        // A directory in the place of the batch file makes writing it impossible, whatever rights
        // the user running the test has.
        fs::create_directory(c.batchFile);
        expectLaunchRefused(c.command, std::string("Unable to write the batch file ") + c.batchFile);
        EXPECT_TRUE(fs::is_directory(c.batchFile));
        // This form of remove throws on a directory with entries, so it also shows that nothing
        // was put inside.
        fs::remove(c.batchFile);
    }
}

} // namespace
} // namespace cadtest
