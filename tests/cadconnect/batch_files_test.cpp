// batch_files_test.cpp -- the launchers' batch files: names, the search
// path block and its variants, the CATIA environment block, and the safety
// check of the texts written into command lines.

#include "cad_test_support.h"

#include "batch_file.h"

namespace cadtest {
namespace {

// The tests drive the batch file functions through environment variables and compare the exact
// text produced; `host` collects the output and messages they cause.
class BatchFiles : public CadTest {};

TEST_F(BatchFiles, NamesByCadCode)
{
    EXPECT_EQ(vcn::batchFileName(95), "vcncatia182.bat");
    EXPECT_EQ(vcn::batchFileName(231), "vcncatia5182.bat");
    EXPECT_EQ(vcn::batchFileName(91), "vcnsat182.bat");
    EXPECT_EQ(vcn::batchFileName(94), "vcnpara182.bat");
    EXPECT_EQ(vcn::batchFileName(82), "vcnpro182.bat");
    EXPECT_EQ(vcn::batchFileName(86), "vcnug182.bat");
}

// With VELKOR_SYSDIR set, the three variants write the same line. Without it they differ in what
// follows D\bin\, so each needs its own expected text.
TEST_F(BatchFiles, HostPathVariants)
{
    ::setenv("WINDIR", "C:\\Windows", 1);
    ::setenv("VELKOR182_DIR", "D", 1);
    ::setenv("PATH", "P", 1);
    struct Case {
        const vcn::HostPathVariant *variant;
        bool systemDirectory;
        const char *text;
    };
    // First row traced: WINDIR gives C:\Windows and its system32, VELKOR182_DIR and VELKOR_SYSDIR
    // give D\bin\winx64\, and the old PATH, P, comes last.
    const Case cases[] = {
        {&vcn::kTranslatorHostPath, true, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\winx64\\;P;\n\n"},
        {&vcn::kTranslatorHostPath, false, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\ \\;P;\n\n"},
        {&vcn::kProHostPath, true, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\winx64\\;P;\n\n"},
        {&vcn::kProHostPath, false, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\P;\n\n"},
        {&vcn::kNxHostPath, true, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\winx64\\;P;\n\n"},
        {&vcn::kNxHostPath, false, "\nset PATH=C:\\Windows;C:\\Windows\\system32;D\\bin\\\\;P;\n\n"},
    };
    for (const Case &c : cases) {
        // The environment outlasts a pass of the loop, so the variable is set or removed
        // explicitly for each case.
        if (c.systemDirectory) {
            ::setenv("VELKOR_SYSDIR", "winx64", 1);
        } else {
            ::unsetenv("VELKOR_SYSDIR");
        }
        std::string batch;
        vcn::writeHostPath(batch, *c.variant);
        EXPECT_EQ(batch, c.text);
    }
    EXPECT_EQ(host.output, "");  // the host directory is reported under DEBUG only
}

// Goes from no installation directory, through VELKOR_DIR alone, to both directory variables,
// checking which one is reported.
TEST_F(BatchFiles, HostDirectoryMessages)
{
    ::setenv("PATH", "P", 1);
    std::string batch;
    // With no directory to add, the line holds just the old PATH, and the warning appears before
    // the test turns DEBUG on.
    vcn::writeHostPath(batch, vcn::kTranslatorHostPath);
    EXPECT_EQ(batch, "\nset PATH=P;\n\n");
    EXPECT_EQ(host.output,
              " *** Warning: VELKOR installation directory not set\n  VELKOR182_SYSDIR=\n  VELKOR_SYSDIR=\n");

    host.clear();
    ::unsetenv("PATH");
    ::setenv("DEBUG", "1", 1);
    ::setenv("VELKOR_DIR", "E", 1);
    batch.clear();
    vcn::writeHostPath(batch, vcn::kTranslatorHostPath);
    // With PATH unset, the line ends after the host directory's semicolon; no empty entry is
    // added.
    EXPECT_EQ(batch, "\nset PATH=E\\bin\\ \\;\n\n");
    EXPECT_EQ(host.output, " VELKOR installation directory:\n  VELKOR_DIR=E\n");

    host.clear();
    ::setenv("VELKOR182_DIR", "D", 1);
    batch.clear();
    vcn::writeHostPath(batch, vcn::kTranslatorHostPath);
    // VELKOR_DIR is still E here, so this shows that VELKOR182_DIR takes precedence.
    EXPECT_EQ(host.output, " VELKOR installation directory:\n  VELKOR182_DIR=D\n");
}

// The install root in this path is R; the tests expect it to be recovered by dropping everything
// from \commonfiles on.
const char kTranslator[] =
    "R\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia.exe";

TEST_F(BatchFiles, CatiaEnvironmentBlock)
{
    ::setenv("WINDIR", "W", 1);
    ::setenv("VELKOR182_DIR", "R\\v182x", 1);
    ::setenv("VELKOR_SYSDIR", "winx64", 1);
    ::setenv("PATH", "P", 1);
    // Search order matters in a PATH: the Windows directories, the translator's own, Acis,
    // Parasolid, the host's, and then the old PATH.
    const std::string pathLine =
        "\nset PATH=W;W\\system32;R\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin;"
        "R\\commonfiles\\CAD\\Acis\\winx64;R\\KORAP\\CADIntegration\\Parasolid\\winx64;"
        "R\\v182x\\bin\\winx64\\;P;\n\n";
    const std::string schema = "set PSDIR=R\\KORAP\\CADIntegration\\Parasolid\\winx64\n"
                               "set P_SCHEMA=R\\KORAP\\CADIntegration\\Parasolid\\PSchema\n";

    std::string batch;
    EXPECT_EQ(vcn::setSpatialEnvironment(95, &batch, kTranslator), 0);
    EXPECT_EQ(batch, "set CNEXTOUTPUT=NULL\n"
                     "set CATDefaultEnvironment=VELKOR_SpatialCADReader\n"
                     "set CATUserSettingPath=CSIDL_APPDATA\\DassaultSystemes\\CATSettings\n" +
                         schema + pathLine);

    ::setenv("CNEXTOUTPUT", "already", 1);
    ::setenv("VEL_CATDefaultEnvironment", "MyEnvironment", 1);
    batch.clear();
    // With both variables set, the CNEXTOUTPUT and CATUserSettingPath lines drop out and
    // MyEnvironment replaces the default name; the schema and path lines stay the same.
    EXPECT_EQ(vcn::setSpatialEnvironment(95, &batch, kTranslator), 0);
    EXPECT_EQ(batch, "set CATDefaultEnvironment=MyEnvironment\n" + schema + pathLine);

    // Without a batch text to write to, the call returns 1 instead of 0.
    EXPECT_EQ(vcn::setSpatialEnvironment(95, nullptr, kTranslator), 1);
}

TEST_F(BatchFiles, InstallRootOfShortOrFallbackPaths)
{
    std::string batch;
    ::setenv("CNEXTOUTPUT", "x", 1);
    ::setenv("VEL_CATDefaultEnvironment", "E", 1);
    // This path is too short to hold the expected tail, so the root comes out empty and PSDIR
    // starts with a backslash.
    vcn::setSpatialEnvironment(231, &batch, "short.exe");
    // The first line has 27 characters, so its newline is at index 27. Searching from 30 skips it
    // and finds the end of the second line; adding 1 keeps that newline in the comparison.
    EXPECT_EQ(batch.substr(0, batch.find('\n', 30) + 1),
              "set CATDefaultEnvironment=E\nset PSDIR=\\KORAP\\CADIntegration\\Parasolid\\winx64\n");
    // V5's base name is one longer: the same root comes out.
    batch.clear();
    vcn::setSpatialEnvironment(
        231, &batch, "R\\commonfiles\\CAD\\Spatial\\iop\\NT_VC11_64_DLL\\code\\bin\\vcncatia5.exe");
    EXPECT_NE(batch.find("set PSDIR=R\\KORAP\\"), std::string::npos);
}

TEST_F(BatchFiles, QuotedArgumentsDoubleOnlyTheBackslashesBeforeTheClosingQuote)
{
    EXPECT_EQ(vcn::quotedArgument("my part (rev 3).hgf"), "\"my part (rev 3).hgf\"");
    EXPECT_EQ(vcn::quotedArgument("d:\\parts\\x"), "\"d:\\parts\\x\"");
    // A single backslash before the closing quote would escape that quote when Windows splits the
    // command line, so one becomes two and, below, two become four. Backslashes elsewhere stay
    // single.
    EXPECT_EQ(vcn::quotedArgument("C:\\ideas\\"), "\"C:\\ideas\\\\\"");
    EXPECT_EQ(vcn::quotedArgument("a\\\\"), "\"a\\\\\\\\\"");
    // Empty text still gives a pair of quotes, or the argument would vanish from the command line.
    EXPECT_EQ(vcn::quotedArgument(""), "\"\"");
}

TEST_F(BatchFiles, SetLinesCarryEveryValueAsItIs)
{
    struct Case {
        const char *value;
        const char *line;   // null: refused with `message`
        const char *message;
    };
    // Characters such as & or | put quotes around the whole assignment, because cmd would act on
    // them otherwise; spaces and parentheses do not. A percent sign is doubled, since batch files
    // expand it even inside quotes: 50%;%X% becomes 50%%;%%X%%. A value with quotes of its own is
    // written bare, so it cannot also hold &.
    const Case cases[] = {
        {"C:\\Program Files (x86)\\bin", "set PATH=C:\\Program Files (x86)\\bin", nullptr},
        {"C:\\Program Files\\R&D\\bin", "set \"PATH=C:\\Program Files\\R&D\\bin\"", nullptr},
        {"a|b<c>d^e", "set \"PATH=a|b<c>d^e\"", nullptr},
        {"50%;%X%", "set PATH=50%%;%%X%%", nullptr},
        {"\"C:\\quoted dir\";C:\\x", "set PATH=\"C:\\quoted dir\";C:\\x", nullptr},
        {"\"C:\\q\";R&D", nullptr,
         "The value for PATH cannot be written into the batch file: it holds both \" and &"},
        {"a\rb", nullptr, "The value for PATH may not contain the control character 0x0D"},
    };
    for (const Case &c : cases) {
        host.clear();
        // The starting text makes an accepted case fail if setLine appends to the string or leaves
        // it alone.
        std::string line = "untouched";
        EXPECT_EQ(vcn::setLine("PATH", c.value, line), c.line != nullptr) << c.value;
        if (c.line) {
            EXPECT_EQ(line, c.line);
            EXPECT_TRUE(host.messages.empty());
        } else {
            // ASSERT ends the test here when the count is wrong, before messages[0] is read from
            // an empty list.
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].level, 3);
            EXPECT_EQ(host.messages[0].text, c.message);
        }
    }
}

TEST_F(BatchFiles, SafeTextCheck)
{
    for (const char *text : {"", "plain name", "d:\\parts\\x", "a-b_c.d", "(x)", "semi;colon",
                             "quote'd", "star*", "x!y"}) {
        EXPECT_TRUE(vcn::batchTextIsSafe(text, "part name")) << text;
    }
    // Refused are cmd's operators, the percent sign, the double quote and control characters, 0x7F
    // included.
    for (const char *text : {"a&b", "a|b", "a<b", "a>b", "a^b", "50%", "say \"x\"", "tab\there",
                             "line\nend", "del\x7f"}) {
        EXPECT_FALSE(vcn::batchTextIsSafe(text, "part name")) << text;
    }
    // Ten refused texts give one message each and the accepted ones give none. Index 7 below is
    // therefore the eighth refused text, the one with the tab.
    EXPECT_EQ(host.messages.size(), 10u);
    for (const auto &message : host.messages) EXPECT_EQ(message.level, 3);
    EXPECT_EQ(host.messages[7].text, "The part name may not contain the control character 0x09");
}

} // namespace
} // namespace cadtest
