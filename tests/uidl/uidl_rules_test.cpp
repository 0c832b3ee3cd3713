// uidl_rules_test.cpp --
//
//	The keyword rules of the converter as tables: folded comparison, the
//	field types that property lines give, and the dialog kinds that ":T"
//	words give.

#include "uidl_body.h"
#include "uidl_tcl.h"
#include "uidl_text.h"
#include "uidl_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace uidl;
using namespace uidltest;

namespace {

// Checks the converter's rules from the bottom up: byte comparison first, then the field types and
// dialog kinds chosen by keywords, then label quoting. The comparison, field and label tests call
// one function directly with literal input. The dialog test instead writes a small source file,
// runs the whole conversion and reads both the printed report and the generated file. Most cases
// sit in tables whose rows are independent, and a failure message names the row's input.
TEST(FoldCompare, RaisesBytesFrom60To90By32)
{
    EXPECT_EQ(fold_compare("MenuRoot", "menuroot"), 0);
    EXPECT_EQ(fold_compare("<=>?@", "\\]^_`"), 0);
    EXPECT_EQ(fold_compare("Men?", "Men_"), 0);
    EXPECT_EQ(fold_compare("[", "{"), '[' - '{');
    EXPECT_LT(fold_compare("Fnc", "Fnc_"), 0);
    // Length 8 takes in the end of the seven-character keyword, so this is a whole-word match:
    // "Typ_Sepx" differs at the eighth byte. Length 7 below compares only "Typ_Log" and ignores
    // the rest.
    EXPECT_EQ(fold_compare_n("Typ_Sep", "Typ_Sep", 8), 0);
    EXPECT_NE(fold_compare_n("Typ_Sepx", "Typ_Sep", 8), 0);
    EXPECT_EQ(fold_compare_n("TYP_LOGICAL", "Typ_Logi", 7), 0);
}

// Runs all 65536 byte pairs, zero bytes included; 'M' (77) and 'm' (109) must match both ways
// because 77 + 32 = 109. The three-byte keyword is longer than the two-byte text, which tests
// running past the text's end.
TEST(FoldCompare, PrefixTestAgreesWithTheComparisonForEveryBytePair)
{
    for (int a = 0; a < 256; a++) {
        for (int b = 0; b < 256; b++) {
            const std::string text{static_cast<char>(a), 'x'};
            const std::string keyword{static_cast<char>(b)};
            const std::string longer{static_cast<char>(b), 'x', 'y'};
            ASSERT_EQ(fold_prefix(text, keyword), fold_compare_n(text, keyword, 1) == 0) << a << " " << b;
            ASSERT_EQ(fold_prefix(text, longer), fold_compare_n(text, longer, 3) == 0) << a << " " << b;
        }
    }
}

struct FieldCase {
    std::vector<const char *> properties;   // the lines after "Fld_1"
    int type;
};

// Later known types override earlier ones, so "Typ_Int" followed by "Typ_Char" is a character
// field, while an unknown type leaves the choice to other lines. A result of 0 means that no type
// was found.
TEST(ClassifyField, LastMatchingPropertyDecides)
{
    const FieldCase cases[] = {
        {{"Typ_Char"}, FIELD_CHARACTER},
        {{"Typ_File_In"}, FIELD_FILE},
        {{"Typ_Def_X"}, FIELD_HIDDEN},
        {{"Typ_Label"}, FIELD_LABEL},
        {{"Typ_List"}, FIELD_LIST},
        {{"Typ_MList"}, FIELD_LIST},
        {{"Typ_Idx"}, FIELD_LIST},
        {{"Typ_Colors"}, FIELD_LIST},
        {{"Typ_Log"}, FIELD_LOGICAL},
        {{"Typ_In"}, FIELD_NUMERIC},
        {{"Typ_Real"}, FIELD_NUMERIC},
        {{"typ_node"}, FIELD_PICKING},
        {{"Typ_Result"}, FIELD_PICKING},
        {{"Typ_XYZ"}, FIELD_PICKING},
        {{"Typ_Sep"}, FIELD_SEPARATOR},
        {{"Typ_Separator"}, 0},
        {{"Typ_Int", "Prm_Count", "Typ_Char"}, FIELD_CHARACTER},
        {{"Typ_Unknown", "Typ_Real"}, FIELD_NUMERIC},
        // Without a known "Typ_" line the other properties decide.
        {{"Prm_Text"}, FIELD_LABEL},
        {{"Dlm_,", "Prm_Text"}, FIELD_LABEL},
        {{"Prm_Text", "Def_1"}, FIELD_HIDDEN},
        {{"Typ_KP"}, FIELD_PICKING},
        {{"Typ_Foo", "Val_1"}, 0},
        {{}, 0},
    };
    for (const FieldCase &c : cases) {
        // The field starts at index 1, behind an unrelated entry, and that index is what
        // classify_field receives.
        std::vector<std::string> entries{"Cmd_X", "Fld_1"};
        entries.insert(entries.end(), c.properties.begin(), c.properties.end());
        // A following field's properties do not count.
        entries.push_back("Fld_2");
        // If the scan ran past "Fld_2", this line would turn the row without properties from 0
        // into FIELD_CHARACTER.
        entries.push_back("Typ_Char");
        EXPECT_EQ(classify_field(entries, 1), c.type)
            << (c.properties.empty() ? "(none)" : c.properties[0]);
    }
}

struct TypeCase {
    const char *type;          // the ":T" lines
    const char *procedure;     // a text the block's Tcl holds
    const char *report;        // the five counts of the file report
    bool warned;               // "No :T specified" logged
};

TEST(BlockType, TypeWordsChooseKindAndCounter)
{
    // Counts add up over repeated ":T" lines: "Menu" and then an empty type give "1 1 0 0 0", the
    // dialog default being counted after the menu. An unknown word adds to the fifth count and
    // still lets a later "Cmd_P" decide, whereas "Menu" is not displaced by one.
    const TypeCase cases[] = {
        {":T Cmd_P\n", "pickicon", "0 0 0 1 0", false},
        {":T cmd_p\n", "pickicon", "0 0 0 1 0", false},
        {":T CmdX\n", "dlgicon", "1 0 0 0 0", false},
        {":T Commands\n", "dlgicon", "1 0 0 0 0", false},
        {":T Menu\n", "[list branch headlevel__$level]", "0 1 0 0 0", false},
        {":T Help\n", "dlgicon", "1 0 0 0 0", true},
        {":T Finish\n", "dlgicon", "1 0 0 0 0", true},
        {":T Wibble\n", "dlgicon", "1 0 0 0 1", true},
        {":T\n", "dlgicon", "1 0 0 0 0", true},
        {":T Menu\n:T\n", "dlgicon", "1 1 0 0 0", true},
        {":T Wibble\n:T Cmd_P\n", "pickicon", "0 0 0 1 1", false},
        {":T Menu\n:T Cmd_P\n", "[list branch headlevel__$level]", "0 1 0 0 0", false},
    };
    for (const TypeCase &c : cases) {
        // A fresh directory for each row keeps an earlier row's t.EUI from satisfying the check
        // below.
        ScratchDir dir;
        writeFile("t.uidl", std::string(":N Fnc_T\n:A T\n") + c.type + ":E\n");
        RunResult run = convert({"-E", "disp", "-f", "t.uidl"});
        int counts[5] = {};
        size_t at = run.output.find("\nREPORT: \n");
        ASSERT_NE(at, std::string::npos) << c.type;
        // Each pass finds the next "Number of " after the previous count, then the four spaces
        // before its value; stoi skips those spaces and stops after the digits.
        for (int &n : counts) {
            at = run.output.find("    ", run.output.find("Number of ", at));
            n = std::stoi(run.output.substr(at));
        }
        std::string report = std::to_string(counts[0]);
        for (int i = 1; i < 5; i++) {
            report += " " + std::to_string(counts[i]);
        }
        EXPECT_EQ(report, c.report) << c.type;
        EXPECT_NE(readFile("t.EUI").find(c.procedure), std::string::npos) << c.type;
        EXPECT_EQ(run.output.find("No :T specified") != std::string::npos, c.warned) << c.type;
    }
}

struct LabelCase {
    const char *label;
    const char *word;       // what stands between the quotes
};

// Closed brackets and braces, a lone "]" and an even run of trailing backslashes leave the quoted
// word intact, so substitutions such as $::count stay live.
TEST(LabelWord, SoundLabelsStayAsTheyAre)
{
    for (const char *label : {"Main Menu", "100%", "Up [string toupper abc]", "Count $::count",
                              R"(Said \"so\")", R"(C:\temp)", "a]b", "${x} {y}", R"(ends in \\)"}) {
        EXPECT_EQ(label_word(label), label);
    }
}

// One breaking spot causes escaping throughout the label: in the last row even the balanced [b] is
// escaped. "Close } then {" has equal brace counts but the wrong order, and a single trailing
// backslash would escape the closing quote.
TEST(LabelWord, BreakingLabelsGetABackslashBeforeEachSpecialCharacter)
{
    const LabelCase cases[] = {
        {R"(Say "hi")", R"(Say \"hi\")"},
        {R"(Path C:\)", R"(Path C:\\)"},
        {"Open [x", R"(Open \[x)"},
        {"Close } then {", R"(Close \} then \{)"},
        {"${x", R"(\$\{x)"},
        {R"($a( [b] ")", R"(\$a( \[b\] \")"},
    };
    for (const LabelCase &c : cases) {
        EXPECT_EQ(label_word(c.label), c.word) << c.label;
    }
}

} // namespace
