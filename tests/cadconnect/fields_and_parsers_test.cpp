// fields_and_parsers_test.cpp -- splitting import commands into fields and
// the six request parsers: defaults, banners, refusals, the two entity
// rules, the Parasolid type probe and unit words, the NX layer range.

#include "cad_test_support.h"

#include "command_fields.h"
#include "import_request.h"
#include "request_parsers.h"

namespace cadtest {
namespace {

using vcn::commandFields;
using vcn::splitCommandFields;

// Import commands become requests in two steps, and both are checked here without a translator.
// splitCommandFields leaves the fields in one shared table that commandFields() hands out; a
// parser then reads that table and fills the one shared request, returning 0 or, for a refusal, 1.
// Since table and request outlive a command, several tests run a second command to show that
// nothing of the first remains. Messages and printed banners are read from the host object of the
// fixture, which host.clear() empties between steps.
class Fields : public CadTest {};

TEST_F(Fields, SplitsAtCommasWithQuotesBlanksAndEmptyFields)
{
    struct Case {
        const char *command;
        std::vector<std::string> fields;
    };
    // A quote counts only at the start of a field: 'x'y ends at its second quote and loses the y,
    // 'open has no closing quote before the comma and ends there, and b'c keeps its quote. Blanks
    // outside quotes stay. Of eleven values the first nine survive beside the command name; 10 and
    // 11 are dropped without a refusal.
    const Case cases[] = {
        {"~SATIN,part,,,WIRE", {"~SATIN", "part", "", "", "WIRE"}},
        {"~UGIN", {"~UGIN"}},
        {"~CATIAIN,'my part', a b ,", {"~CATIAIN", "my part", " a b "}},
        {"~X,'open,'x'y,b'c", {"~X", "open", "x", "b'c"}},
        {"~X,''", {"~X", ""}},
        {"~X,1,2,3,4,5,6,7,8,9,10,11", {"~X", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {",,a", {"", "", "a"}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(splitCommandFields(c.command), 0) << c.command;
        // Reading on to kFieldCount also catches leftovers of the case before: ",,a" follows the
        // case with the most values, and its fields from 3 on must be empty again.
        for (size_t n = 0; n < vcn::kFieldCount; ++n)
            EXPECT_EQ(commandFields()[n], n < c.fields.size() ? c.fields[n] : "")
                << c.command << " field " << n;
    }
}

TEST_F(Fields, ShorterCommandSeesNoneOfTheLongerOnesFields)
{
    // Fills fields 1 to 9, so a splitter that stored just the fields it found would leave b to i
    // visible after the next command.
    ASSERT_EQ(splitCommandFields("~SATIN,a,b,c,d,e,f,g,h,i"), 0);
    ASSERT_EQ(splitCommandFields("~SATIN,z"), 0);
    EXPECT_EQ(commandFields()[1], "z");
    for (size_t n = 2; n < vcn::kFieldCount; ++n) EXPECT_EQ(commandFields()[n], "") << n;
}

TEST_F(Fields, OverlongCommandOrFieldIsRefused)
{
    // 259 characters is the longest field accepted, and one more is refused.
    EXPECT_EQ(splitCommandFields("~SATIN," + std::string(259, 'p')), 0);
    EXPECT_EQ(splitCommandFields("~SATIN," + std::string(260, 'p')), 1);
    // "~SATIN," adds 7 characters, so the command has 656, one over its limit. The field is too
    // long as well, but the single message is about the command: the whole length is judged first.
    EXPECT_EQ(splitCommandFields("~SATIN," + std::string(649, 'p')), 1);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "Field 1 of the command is longer than 259 characters");
    EXPECT_EQ(host.messages[1].text, "The command is longer than 655 characters");
}

TEST_F(Fields, IntegerValuesAreLeadingIntegers)
{
    EXPECT_EQ(vcn::integerValue("  -12abc"), -12);
    EXPECT_EQ(vcn::integerValue("+7"), 7);
    EXPECT_EQ(vcn::integerValue("x1"), 0);
    EXPECT_EQ(vcn::integerValue(""), 0);
    // Values beyond the range of int stop at its ends instead of wrapping around.
    EXPECT_EQ(vcn::integerValue("99999999999999999999"), 2147483647);
    EXPECT_EQ(vcn::integerValue("-99999999999999999999"), -2147483647 - 1);
}

TEST_F(Fields, EntityRulesSideBySide)
{
    struct Case {
        const char *field;
        const char *common;
        const char *nx;
    };
    // The digits differ between the rules: 1 and 2 change places, 0 and 3 give ALL and SOLIDS in
    // one and SOLIDS and ALL in the other. An unknown word such as xyz falls to ALL in the common
    // rule but to SOLIDS for NX. Three letters do for NX, while the common rule accepts sol but
    // neither wir nor sur.
    const Case cases[] = {
        {"", "SOLIDS", "SOLIDS"},         {"surfaces", "SURFACES", "SURFACES"},
        {"1", "WIRE", "SURFACES"},        {"2", "SURFACES", "WIRE"},
        {"3", "SOLIDS", "ALL"},           {"0", "ALL", "SOLIDS"},
        {"xyz", "ALL", "SOLIDS"},         {"wir", "ALL", "WIRE"},
        {"sur", "ALL", "SURFACES"},       {"Wireframe", "WIRE", "WIRE"},
        {"allof", "ALL", "ALL"},          {"sol", "SOLIDS", "SOLIDS"},
        {"7", "SOLIDS", "SOLIDS"},
    };
    for (const Case &c : cases) {
        // entitySelection turns its argument into upper case in place, so it gets a copy, which is
        // restored before the second rule to give that rule the text as typed.
        std::string field = c.field;
        EXPECT_EQ(vcn::entitySelection(field, vcn::kCommonEntities), c.common) << c.field;
        EXPECT_EQ(field, vcn::upperCase(c.field));
        field = c.field;
        EXPECT_EQ(vcn::entitySelection(field, vcn::kNxEntities), c.nx) << c.field;
    }
}

// The request a command leaves after its parser ran.
class Parsers : public CadTest {
protected:
    // The parser receives only the request and takes its input from the field table, so the split
    // has to come first.
    int parse(const std::string &command, int (*parser)(vcn::ImportRequest &))
    {
        EXPECT_EQ(splitCommandFields(command), 0);
        return parser(vcn::importRequest());
    }
    // Refers to the shared request itself, not to a copy, so a test can plant old values before
    // parse() and see the new ones after it.
    vcn::ImportRequest &request = vcn::importRequest();
};

TEST_F(Parsers, CatiaDefaults)
{
    // Planted so that the zeros expected below can only come from the parser.
    request.option6 = request.option7 = request.fileType = 1;
    ASSERT_EQ(parse("~CATIAIN,wing", vcn::VcnCatiaSetup), 0);
    EXPECT_EQ(request.partName, "wing");
    EXPECT_EQ(request.partType, "CATpart");
    EXPECT_EQ(request.directory, fs::current_path().string());
    EXPECT_EQ(request.entities, "SOLIDS");
    EXPECT_EQ(request.fileType, 0);
    EXPECT_EQ(request.option6, 0);
    EXPECT_EQ(request.option7, 0);

    // The fields after the command name are part, type, directory, entities, file type and the two
    // options. The 2 for option6 arrives as 1, because the option is kept as a yes or no.
    ASSERT_EQ(parse("~SATIN,body,,d:\\parts,wire,1,2,0", vcn::VcnSatSetup), 0);
    EXPECT_EQ(request.partType, "sat");
    EXPECT_EQ(request.directory, "d:\\parts");
    EXPECT_EQ(request.entities, "WIRE");
    // The upper-case form is written back into the field table, not just into the request.
    EXPECT_EQ(commandFields()[4], "WIRE");
    EXPECT_EQ(request.fileType, 1);
    EXPECT_EQ(request.option6, 1);
    EXPECT_EQ(request.option7, 0);
    EXPECT_TRUE(host.output.empty());
}

TEST_F(Parsers, EmptyPartNameIsRefusedSilentlyWhereTheSystemSaysNothing)
{
    EXPECT_EQ(parse("~CATIAIN", vcn::VcnCatiaSetup), 1);
    EXPECT_EQ(parse("~SATIN,,sat", vcn::VcnSatSetup), 1);
    EXPECT_EQ(parse("~PARAIN", vcn::VcnParaSetup), 1);
    EXPECT_EQ(parse("~UGIN", vcn::VcnUGSetup), 1);
    EXPECT_TRUE(host.messages.empty());
    // 248 characters pass the splitter, whose limit is 259, so this refusal is the parser's own,
    // and unlike the empty name it is reported.
    EXPECT_EQ(parse("~SATIN," + std::string(248, 'n'), vcn::VcnSatSetup), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The part name may hold at most 247 characters");
}

TEST_F(Parsers, ParasolidTypeIsProbedAndUnitWordsReadAsTyped)
{
    writeFile("only_xt.x_t", "");
    writeFile("only_xmt.xmt_txt", "");
    // With both files present x_t wins. The probe goes by existence, so empty files are enough.
    writeFile("both.x_t", "");
    writeFile("both.xmt_txt", "");
    ASSERT_EQ(parse("~PARAIN,only_xt", vcn::VcnParaSetup), 0);
    EXPECT_EQ(request.partType, "x_t");
    // A type given in the command has no say: the file that is found decides.
    ASSERT_EQ(parse("~PARAIN,only_xmt,ignored", vcn::VcnParaSetup), 0);
    EXPECT_EQ(request.partType, "xmt_txt");
    ASSERT_EQ(parse("~PARAIN,both", vcn::VcnParaSetup), 0);
    EXPECT_EQ(request.partType, "x_t");

    EXPECT_EQ(parse("~PARAIN,missing", vcn::VcnParaSetup), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    std::string base = fs::current_path().string() + "\\missing";
    EXPECT_EQ(host.messages[0].text,
              "The Parasolid part " + base + ".x_t or " + base + ".xmt_txt was not found");

    struct Unit {
        const char *word;
        int code;
    };
    // Unit words are compared with case, so mm is unknown although MM is 2. Unknown and empty
    // words get 0, the same code as MT.
    const Unit units[] = {{"MT", 0}, {"CM", 1}, {"MM", 2}, {"IN", 3}, {"INCH", 3},
                          {"mm", 0}, {"M", 0},  {"", 0},   {"KM", 0}};
    for (const Unit &unit : units) {
        ASSERT_EQ(parse(std::string("~PARAIN,both,,,,,1,") + unit.word, vcn::VcnParaSetup), 0);
        EXPECT_EQ(request.option7, unit.code) << unit.word;
        EXPECT_EQ(request.option6, 1);
    }
}

TEST_F(Parsers, ProEngineerBanner)
{
    ASSERT_EQ(parse("~PROEIN,housing", vcn::VcnProSetup), 0);
    EXPECT_EQ(host.output,
              "\n"
              "  VELKOR Connection for Pro/ENGINEER \n"
              "\n"
              "     Pro Part:          housing.prt\n"
              "     Pro/E Command:     parametric1\n"
              "     File Type:         HGF\n");
    // An empty directory stays empty here, where the CATIA parser puts in the current one, and the
    // banner then has no Path line.
    EXPECT_EQ(request.directory, "");
    EXPECT_EQ(request.fileType, 0);
    EXPECT_EQ(request.option6, 0);

    host.clear();
    ::setenv("PROE_START_CMD182", "proe2001", 1);
    ASSERT_EQ(parse("~PROEIN,bracket,asm,c:\\work\\cad,,2,0", vcn::VcnProSetup), 0);
    EXPECT_EQ(host.output,
              "\n"
              "  VELKOR Connection for Pro/ENGINEER \n"
              "\n"
              "     Pro Part:          bracket.asm\n"
              "     Path:              c:\\work\\cad\n"
              "     Pro/E Command:     proe2001\n"
              "     File Type:         GEOM\n"
              "     Model Type:        Part\n"
              "\n");
    // The request gets a closing backslash that the banner does not show, so a file name can be
    // appended directly.
    EXPECT_EQ(request.directory, "c:\\work\\cad\\");
    EXPECT_EQ(request.fileType, 2);

    host.clear();
    // PROE_START_CMD182 is still set at this point, so this shows that a command in field 4 goes
    // before the environment.
    ASSERT_EQ(parse("~PROEIN,bracket,,,wildfire,1,3", vcn::VcnProSetup), 0);
    EXPECT_EQ(request.cadCommand, "wildfire");
    EXPECT_EQ(request.fileType, 1);
    EXPECT_EQ(request.option6, 1);
    EXPECT_NE(host.output.find("     File Type:         AAA\n     Model Type:        Assembly\n\n"),
              std::string::npos);

    host.clear();
    EXPECT_EQ(parse("~PROEIN", vcn::VcnProSetup), 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "The file not found");
}

TEST_F(Parsers, IdeasRefusalsAndTheAlwaysHgfFile)
{
    // The banner is already printed when the refusal comes. What is required is field 4, the
    // I-DEAS directory; field 3, the model directory, may be empty.
    EXPECT_EQ(parse("~IDEASIN,model", vcn::VcnIdeasSetup), 1);
    EXPECT_EQ(host.output,
              "\n"
              "  VELKOR Connection for Ideas \n"
              "\n"
              "     Ideas Model:          model.mf1\n");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].level, 3);
    EXPECT_EQ(host.messages[0].text, "Ideas Directory not specified");

    host.clear();
    EXPECT_EQ(parse("~IDEASIN", vcn::VcnIdeasSetup), 1);
    EXPECT_EQ(host.messages[0].text, "The file not found");

    host.clear();
    request.fileType = 1;  // left by an AAA import of another system
    ASSERT_EQ(parse("~IDEASIN,model,x,d:\\models,c:\\ideas", vcn::VcnIdeasSetup), 0);
    EXPECT_EQ(request.fileType, 0);
    EXPECT_EQ(request.directory, "d:\\models\\");
    EXPECT_EQ(request.cadCommand, "c:\\ideas");
    EXPECT_NE(host.output.find("     Path:              d:\\models\n"
                               "     Ideas Command:     c:\\ideas\n"
                               "     File Type:         HGF\n"),
              std::string::npos);
}

TEST_F(Parsers, NxLayersPartTypeAndFileType)
{
    struct Case {
        const char *layers;
        int first, last;
    };
    // Both ends are held within 1 to 256. A last layer of 0 marks input without a dash, so "300"
    // gives 256 and 0. An end that is absent or 0 after the dash means up to 256, and an end below
    // the start is raised to it, so "5-3" gives 5 and 5.
    const Case cases[] = {{"", 0, 0},     {"300", 256, 0}, {"5-3", 5, 5}, {"5-0", 5, 256},
                          {"0", 1, 0},    {"7-", 7, 256},  {"3-7", 3, 7}, {"-4", 1, 4},
                          {"2-999", 2, 256}};
    for (const Case &c : cases) {
        // NX has the layers in field 5 and the file type in field 6, one place later than the
        // other systems. The stp is there to be ignored: the type is prt regardless.
        ASSERT_EQ(parse(std::string("~UGIN,gear,stp,,sol,") + c.layers + ",1", vcn::VcnUGSetup), 0);
        EXPECT_EQ(request.layerFirst, c.first) << c.layers;
        EXPECT_EQ(request.layerLast, c.last) << c.layers;
        EXPECT_EQ(request.partType, "prt");
        EXPECT_EQ(request.fileType, 1);
        EXPECT_EQ(request.directory, "");
    }
}

} // namespace
} // namespace cadtest
