// Tests of the CIF reader: commands, their arguments and separators, the
// messages of malformed commands, and input that must neither crash nor hang.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "case_name.h"
#include "cif_test_support.h"
#include "recording_backend.h"

namespace cifimport {
namespace {

using test::readCifText;

// Feeds short CIF texts to the reader and checks two results: the records left in the import state
// and the messages that the backend collected in host.output. The RecordingBackend is created
// before the reading, and readCifText resets the import, so nothing carries over from the text
// before. Elements outside a definition are looked up through topSymbol(), those of a definition
// from symbols[1] on. Box, path, flash, call and definition commands run as tables with one
// command form per row, while plain tests cover what spans several commands, such as layers, line
// numbers, the end command and cut-off input.
const std::string kNotEnough = "   --- ERROR: Bad box definition, not enough arguments 1\n";
// The number that ends these messages is the line on which the command ended, so it is 1 for the
// one-line texts of the table.
const std::string kDirectionIncomplete =
    "   --- ERROR: Bad box definition, direction incomplete 1\n";

// Rejected rows leave box as {}, since its fields are read only when made is true. The symbol
// pointer is not part of a row, because its value is known only after reading.
struct BoxCase {
    const char *text;
    bool made;
    CifBox box;          // fields compared when made
    std::string output;
};

class BoxCommand : public ::testing::TestWithParam<BoxCase> {};

// The output is compared for accepted rows too, so an empty output also proves that a good box
// raises no message.
TEST_P(BoxCommand, ReadsArgumentsAndDirection)
{
    velhost::RecordingBackend host;
    const BoxCase &c = GetParam();
    readCifText(c.text);
    EXPECT_EQ(host.output, c.output);
    const auto &boxes = topSymbol().boxes;
    // ASSERT ends the test on a wrong count, which keeps boxes[0] below from indexing an empty
    // list.
    ASSERT_EQ(boxes.size(), c.made ? 1u : 0u);
    if (c.made) {
        EXPECT_EQ(boxes[0].length, c.box.length);
        EXPECT_EQ(boxes[0].width, c.box.width);
        EXPECT_EQ(boxes[0].centreX, c.box.centreX);
        EXPECT_EQ(boxes[0].centreY, c.box.centreY);
        EXPECT_EQ(boxes[0].directionX, c.box.directionX);
        EXPECT_EQ(boxes[0].directionY, c.box.directionY);
        // Compares addresses: the box must point to the stored symbol that holds it, not to a
        // copy.
        EXPECT_EQ(boxes[0].symbol, &topSymbol());
    }
}

// The count of numbers decides the result. Four give a box with the default direction (1, 0), five
// hold half a direction and lose the whole box, six set the direction, and of eight the last two
// are ignored. A bad token, as in 'B 10 X 30 40;', is reported alone, without a second message
// about missing arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCommand,
    ::testing::Values(
        BoxCase{"B 10 20 30 40;", true, {10, 20, 30, 40, 1, 0}, ""},
        BoxCase{"B 10 20 30 40 0 1;", true, {10, 20, 30, 40, 0, 1}, ""},
        BoxCase{"B 10 20 30 40 1;", false, {}, kDirectionIncomplete},
        BoxCase{"B 10 20 30;", false, {}, kNotEnough},
        BoxCase{"B;", false, {}, kNotEnough},
        // A separator before the ';' adds no value.
        BoxCase{"B 10 20 30 40 ;", true, {10, 20, 30, 40, 1, 0}, ""},
        BoxCase{"B 10 20 30 40 0 1 ;", true, {10, 20, 30, 40, 0, 1}, ""},
        BoxCase{"B 10 20 30 40 1 ;", false, {}, kDirectionIncomplete},
        BoxCase{"B 10 20 30 ;", false, {}, kNotEnough},
        // Lowercase letters and commas separate.
        BoxCase{"B10,20,30,40;", true, {10, 20, 30, 40, 1, 0}, ""},
        BoxCase{"B 10a20b30 40;", true, {10, 20, 30, 40, 1, 0}, ""},
        BoxCase{"B -10 -20 -30 -40;", true, {-10, -20, -30, -40, 1, 0}, ""},
        // Extra arguments are left to the command loop, which drops them.
        BoxCase{"B 10 20 30 40 1 0 7 8;", true, {10, 20, 30, 40, 1, 0}, ""},
        // Out-of-range numbers saturate at the 32-bit limits.
        BoxCase{"B 99999999999 -99999999999 0 0;", true,
                {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, 0,
                 1, 0},
                ""},
        // A token that is not a number loses the command.
        BoxCase{"B 10 X 30 40;", false, {}, "   --- ERROR: Bad number X, line 1\n"},
        BoxCase{"B 10 - 30 40;", false, {}, "   --- ERROR: Bad number -, line 1\n"},
        // A command cut off by the end of the file ends there.
        BoxCase{"B 10 20 30 40", true, {10, 20, 30, 40, 1, 0}, ""},
        BoxCase{"B 10 20", false, {}, kNotEnough}),
    velkor_test::TextField());

// The reader fills the state it is given, not the library's own, and
// leaves the file open for the caller.
TEST(CifReader, FillsTheGivenStateAndLeavesTheFileOpen)
{
    velhost::RecordingBackend host;
    // Clears boxes that an earlier test may have left in the library's own state, and leaves a top
    // symbol there for the check through symbols.front() below.
    resetImport();
    CifImportState state;
    state.symbols.emplace_back();
    // This text has no DS, so the box goes to whatever currentSymbol points to, and it must be set
    // before reading. The address is taken after emplace_back, once the symbol is in its place.
    state.currentSymbol = &state.symbols.front();
    // More text follows the E, so the reader stops with input left over and the file is not simply
    // used up.
    test::CifTextFile text("L CM; B 20 10 10 5; E\nafter");
    ASSERT_NE(text.get(), nullptr);
    readCifFile(text.get(), state);
    ASSERT_EQ(state.symbols.front().boxes.size(), 1u);
    EXPECT_TRUE(importState().symbols.front().boxes.empty());
    EXPECT_EQ(std::fseek(text.get(), 0, SEEK_SET), 0);   // still open and readable
    EXPECT_EQ(std::fgetc(text.get()), 'L');
}

TEST(CifReader, MessagesCarryTheLineNumber)
{
    velhost::RecordingBackend host;
    readCifText("(first\nline);\n\nB 1 2 3;\nP 0 0\n10;");
    EXPECT_EQ(host.output,
              "   --- ERROR: Bad box definition, not enough arguments 4\n"
              "   --- ERROR: Bad polygon definition, incomplete path definition 6\n");
}

// The same row type serves wires and polygons, told apart by the first letter of text. For an
// incomplete command, path holds the points that were complete before the error.
struct PathCase {
    const char *text;
    int wires;               // wires and polygons made
    std::vector<CifPoint> path;
    std::string output;
};

class PathCommand : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCommand, ReadsPoints)
{
    velhost::RecordingBackend host;
    const PathCase &c = GetParam();
    readCifText(c.text);
    EXPECT_EQ(host.output, c.output);
    const CifSymbol &top = topSymbol();
    // Each row holds one command, so at most one of the two lists has an element and the sum is 0
    // or 1.
    int made = static_cast<int>(top.wires.size() + top.polygons.size());
    ASSERT_EQ(made, c.wires);
    // With neither a wire nor a polygon there is no path to compare, and the selection below would
    // index an empty polygon list.
    if (made == 0) {
        return;
    }
    const auto &path = top.wires.empty() ? top.polygons[0].path : top.wires[0].path;
    // Equal sizes must be certain before the loop, which indexes both paths with the same i.
    ASSERT_EQ(path.size(), c.path.size());
    for (size_t i = 0; i < path.size(); i++) {
        EXPECT_EQ(path[i].x, c.path[i].x) << i;
        EXPECT_EQ(path[i].y, c.path[i].y) << i;
    }
}

const std::string kWireIncomplete =
    "   --- ERROR: Bad wire definition, incomplete path definition 1\n";
const std::string kPolygonIncomplete =
    "   --- ERROR: Bad polygon definition, incomplete path definition 1\n";

// Half a point is dropped and reported, but the points before it stay: 'W 10 0 0 100;' keeps (0,
// 0). The two commands differ when no point is complete: 'W 10 5;' still makes a wire with an
// empty path, while 'P 5;' makes no polygon. A bad number also ends the path, so the 5 5 after X
// in 'P 0 0 10 X 5 5;' adds no point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathCommand,
    ::testing::Values(
        PathCase{"W 10 0 0 100 0;", 1, {{0, 0}, {100, 0}}, ""},
        PathCase{"W 10 0 0 100 0 ;", 1, {{0, 0}, {100, 0}}, ""},
        PathCase{"W 10 0 0 100;", 1, {{0, 0}}, kWireIncomplete},
        PathCase{"W 10 0 0 100 ;", 1, {{0, 0}}, kWireIncomplete},
        PathCase{"W 10 5;", 1, {}, kWireIncomplete},
        PathCase{"W 10;", 0, {}, "   --- ERROR: Bad wire definition, no path 1\n"},
        PathCase{"W 10 ;", 0, {}, "   --- ERROR: Bad wire definition, no path 1\n"},
        PathCase{"W 10 0 0;", 1, {{0, 0}}, ""},
        PathCase{"P 0 0 10 0 10 10;", 1, {{0, 0}, {10, 0}, {10, 10}}, ""},
        PathCase{"P 0 0 10 0 10 10 ;", 1, {{0, 0}, {10, 0}, {10, 10}}, ""},
        PathCase{"P 0 0 10;", 1, {{0, 0}}, kPolygonIncomplete},
        PathCase{"P 5;", 0, {}, kPolygonIncomplete},
        PathCase{"P;", 0, {}, kPolygonIncomplete},
        PathCase{"P 0 0 10 0;", 1, {{0, 0}, {10, 0}}, ""},
        PathCase{"P 0 0 10 X 5 5;", 1, {{0, 0}}, "   --- ERROR: Bad number X, line 1\n"},
        // A newline directly after a digit ends the number.
        PathCase{"P 0 0 10\n20 30 40;", 1, {{0, 0}, {10, 20}, {30, 40}}, ""},
        PathCase{"W 4 1 2 3 4\n", 1, {{1, 2}, {3, 4}}, ""}),
    velkor_test::TextField());

// Rows carry no expected numbers, so each accepted text must use diameter 10 and centre (20, -30),
// which the test body checks as constants.
struct FlashCase {
    const char *text;
    bool made;
    std::string output;
};

class FlashCommand : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashCommand, ReadsDiameterAndCentre)
{
    velhost::RecordingBackend host;
    readCifText(GetParam().text);
    EXPECT_EQ(host.output, GetParam().output);
    ASSERT_EQ(topSymbol().flashes.size(), GetParam().made ? 1u : 0u);
    if (GetParam().made) {
        EXPECT_EQ(topSymbol().flashes[0].diameter, 10);
        EXPECT_EQ(topSymbol().flashes[0].centreX, 20);
        EXPECT_EQ(topSymbol().flashes[0].centreY, -30);
    }
}

// Also expected for 'R;', where the diameter is missing as well.
const std::string kNoCentre = "   --- ERROR: Bad flash definition, no center point, line 1\n";
const std::string kCentreIncomplete =
    "   --- ERROR: Bad wire definition, incomplete center point definition, line 1\n";

// Unlike a path, a flash keeps nothing of an incomplete command: 'R 10 20;' has half a centre and
// makes no flash.
INSTANTIATE_TEST_SUITE_P(Cases, FlashCommand,
                         ::testing::Values(FlashCase{"R 10 20 -30;", true, ""},
                                           FlashCase{"R 10 20 -30 ;", true, ""},
                                           FlashCase{"R 10;", false, kNoCentre},
                                           FlashCase{"R 10 ;", false, kNoCentre},
                                           FlashCase{"R;", false, kNoCentre},
                                           FlashCase{"R 10 20;", false, kCentreIncomplete},
                                           FlashCase{"R 10 20 ;", false, kCentreIncomplete}),
    velkor_test::TextField());

// The matrix is listed row by row and applies to row vectors: x' = x*m0 + y*m3 + m6 and y' = x*m1
// + y*m4 + m7. The translation is therefore in m6 and m7.
struct CallCase {
    const char *text;
    std::array<double, 9> m;
    std::string output;
};

class CallCommand : public ::testing::TestWithParam<CallCase> {};

// Each row must make exactly one call of symbol 7, even those with a message, because a bad
// transformation does not discard the call. The doubles are compared exactly, which works because
// the rows use quarter turns, mirrors and whole numbers.
TEST_P(CallCommand, AppliesTransformationsInOrder)
{
    velhost::RecordingBackend host;
    readCifText(GetParam().text);
    EXPECT_EQ(host.output, GetParam().output);
    ASSERT_EQ(topSymbol().calls.size(), 1u);
    EXPECT_EQ(topSymbol().calls[0].symbolNumber, 7);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(topSymbol().calls[0].transform.m[i], GetParam().m[i]) << "m" << i;
    }
}

constexpr std::array<double, 9> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr std::array<double, 9> kMirroredX{-1, 0, 0, 0, 1, 0, 0, 0, 1};

// Each transformation acts on the result of those before it. In 'T 100 -50 R 0 1' the turn also
// moves the translation, from (100, -50) to (50, 100). An unknown letter such as Q is skipped with
// its number and the T after it still counts. After an error the call keeps what was applied so
// far, so the rows with MX before the error expect the mirrored matrix. 'R 0 0' has no direction
// and turns nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallCommand,
    ::testing::Values(
        // Mirror, then turn by 90 degrees, then move.
        CallCase{"C 7 MX R 0 1 T 100 -50;", {0, -1, 0, -1, 0, 0, 100, -50, 1}, ""},
        CallCase{"C 7 T 100 -50 R 0 1;", {0, 1, 0, -1, 0, 0, 50, 100, 1}, ""},
        CallCase{"C 7 T100 -50;", {1, 0, 0, 0, 1, 0, 100, -50, 1}, ""},
        CallCase{"C 7 M X;", kMirroredX, ""},
        CallCase{"C 7 MX;", kMirroredX, ""},
        CallCase{"C 7 MY ;", {1, 0, 0, 0, -1, 0, 0, 0, 1}, ""},
        CallCase{"C 7;", kIdentity, ""},
        CallCase{"C 7 ;", kIdentity, ""},
        CallCase{"C 7 R 0 0;", kIdentity, ""},
        CallCase{"C 7 Q 5 T 1 2;", {1, 0, 0, 0, 1, 0, 1, 2, 1}, ""},
        CallCase{"C 7 M;", kIdentity, "   --- ERROR: Bad Call Mirror, no direction given, line 1\n"},
        CallCase{"C 7 M ;", kIdentity,
                 "   --- ERROR: Bad Call Mirror, no direction given, line 1\n"},
        CallCase{"C 7 MX MZ;", kMirroredX,
                 "   --- ERROR: Bad Call Mirror, no valid direction given, line 1\n"},
        CallCase{"C 7 MX T 100;", kMirroredX,
                 "   --- ERROR: Bad Call Transformation, point not fully defined, line 1\n"},
        CallCase{"C 7 MX T 100 ;", kMirroredX,
                 "   --- ERROR: Bad Call Transformation, point not fully defined, line 1\n"},
        CallCase{"C 7 MX T;", kMirroredX,
                 "   --- ERROR: Bad Call Transformation, point not fully defined, line 1\n"},
        CallCase{"C 7 MX R 1;", kMirroredX,
                 "   --- ERROR: Bad Call Rotation, direction not fully defined, line 1\n"},
        CallCase{"C 7 MX T A 5;", kMirroredX, "   --- ERROR: Bad number A, line 1\n"}),
    velkor_test::TextField());

// Three faulty calls in one text give three messages, which shows that reading resumes with the
// next command after each error.
TEST(CifReader, CallWithoutNumberMakesNoCall)
{
    velhost::RecordingBackend host;
    readCifText("C;C ;C X;");
    EXPECT_TRUE(topSymbol().calls.empty());
    EXPECT_EQ(host.output,
              "   --- ERROR: Bad call definition, no symbol number, line 1\n"
              "   --- ERROR: Bad call definition, no symbol number, line 1\n"
              "   --- ERROR: Bad number X, line 1\n");
}

// The scale of a definition is a / b, and both are 1 when the command gives none.
struct DefinitionCase {
    const char *text;
    int32_t number;
    double a, b;
    std::string output;
};

class SymbolDefinition : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(SymbolDefinition, ReadsNumberAndScale)
{
    velhost::RecordingBackend host;
    // The added box shows where elements go after the command. It must land in the definition even
    // when the DS itself was reported as faulty.
    readCifText(std::string(GetParam().text) + " B 1 2 3 4;");
    EXPECT_EQ(host.output, GetParam().output);
    auto &symbols = importState().symbols;
    // One symbol for the elements outside definitions, plus the one that the DS opened.
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[1].number, GetParam().number);
    EXPECT_EQ(symbols[1].a, GetParam().a);
    EXPECT_EQ(symbols[1].b, GetParam().b);
    // The definition receives the elements that follow it.
    EXPECT_EQ(symbols[1].boxes.size(), 1u);
    EXPECT_EQ(symbols[1].boxes[0].symbol, &symbols[1]);
    EXPECT_TRUE(topSymbol().boxes.empty());
}

const std::string kNoNumber = "   --- ERROR: Bad symbol definition, no symbol number, line 1\n";

// A bad denominator drops the numerator too: 'DS 12 100 0;' and 'DS 12 100 X;' end with 1 and 1,
// while 'DS 12 100;' keeps 100 over the default 1. A newline may stand between D and S.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolDefinition,
    ::testing::Values(
        DefinitionCase{"DS 12 100 2;", 12, 100, 2, ""},
        DefinitionCase{"DS12;", 12, 1, 1, ""},
        DefinitionCase{"DS 12;", 12, 1, 1, ""},
        DefinitionCase{"DS 12 ;", 12, 1, 1, ""},
        DefinitionCase{"DS 12 100;", 12, 100, 1, ""},
        DefinitionCase{"DS 12 100 ;", 12, 100, 1, ""},
        DefinitionCase{"DS12 100 2;", 12, 100, 2, ""},
        DefinitionCase{"D\nS 12;", 12, 1, 1, ""},
        // No number: a symbol that no call reaches takes the elements.
        DefinitionCase{"DS;", -1, 1, 1, kNoNumber},
        DefinitionCase{"DS ;", -1, 1, 1, kNoNumber},
        DefinitionCase{"DS X;", -1, 1, 1, "   --- ERROR: Bad number X, line 1\n"},
        // A zero denominator would make the scale infinite.
        DefinitionCase{"DS 12 100 0;", 12, 1, 1,
                       "   --- ERROR: Bad symbol definition, zero scale denominator, line 1\n"},
        DefinitionCase{"DS 12 100 X;", 12, 1, 1, "   --- ERROR: Bad number X, line 1\n"}),
    velkor_test::TextField());

TEST(CifReader, DefinitionEndAndOtherDefinitions)
{
    velhost::RecordingBackend host;
    // The first box goes to the top symbol because 'D S 5' opens nothing, the second to symbol 3,
    // the third after DF to the top symbol again. DD 3 only gives a message, so symbol 3 stays and
    // the fourth box makes three at the top.
    readCifText("D S 5; B 1 2 3 4; DS 3; B 1 2 3 4; DF; B 1 2 3 4; DD 3; B 1 2 3 4;");
    auto &symbols = importState().symbols;
    ASSERT_EQ(symbols.size(), 2u);      // 'D S' is no definition
    EXPECT_EQ(symbols[1].boxes.size(), 1u);
    EXPECT_EQ(topSymbol().boxes.size(), 3u);
    EXPECT_EQ(host.output, "Delete Cell command found, not supported by this tool\n");
}

TEST(CifReader, LayersInOrderOfFirstAppearance)
{
    velhost::RecordingBackend host;
    readCifText("B 1 1 0 0; L CMF; B 1 1 0 0; L CPG; DS 1; B 1 1 0 0; DF; B 1 1 0 0; L CMF;"
                "B 1 1 0 0; L cpg;");
    auto &state = importState();
    // The second 'L CMF' finds the existing entry and adds none. Boxes hold pointers into this
    // list, so adding CPG must not move CMF.
    ASSERT_EQ(state.layers.size(), 2u);
    EXPECT_EQ(state.layers[0].name, "CMF");
    EXPECT_EQ(state.layers[1].name, "CPG");
    const auto &boxes = topSymbol().boxes;
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].layer, nullptr);
    EXPECT_EQ(boxes[1].layer, &state.layers[0]);
    // A layer set inside a definition stays current after it.
    EXPECT_EQ(boxes[2].layer, &state.layers[1]);
    EXPECT_EQ(boxes[3].layer, &state.layers[0]);
    // Lowercase letters separate, so 'L cpg' names no layer.
    EXPECT_EQ(state.currentLayer, nullptr);
    EXPECT_EQ(host.output, "   --- ERROR: Bad layer definition, no layer name, line 1\n");
}

// Both names share their first seven characters, so after the cut they are one layer, and the
// second L reuses it.
TEST(CifReader, LongLayerNamesAreCut)
{
    velhost::RecordingBackend host;
    readCifText("L ABCDEFGHIJ; B 1 1 0 0; L ABCDEFGXY; B 1 1 0 0;");
    auto &state = importState();
    ASSERT_EQ(state.layers.size(), 1u);
    EXPECT_EQ(state.layers[0].name, "ABCDEFG");
    EXPECT_EQ(host.output,
              "   --- ERROR: Layer name ABCDEFGHIJ too long, cut to ABCDEFG, line 1\n"
              "   --- ERROR: Layer name ABCDEFGXY too long, cut to ABCDEFG, line 1\n");
}

TEST(CifReader, CommentsAndUserExtensionsAreDiscarded)
{
    velhost::RecordingBackend host;
    readCifText("(any text, even B 1 2 3 4);\n9 CELLNAME;\n94 LABEL 10 20;\n"
                "(a ; ends it) B 5 6 7 8;");
    ASSERT_EQ(topSymbol().boxes.size(), 1u);
    // A length of 5 identifies the box after the last comment; the 'B 1 2 3 4' inside the first
    // comment would give 1.
    EXPECT_EQ(topSymbol().boxes[0].length, 5);
    EXPECT_EQ(host.output, "");
}

TEST(CifReader, EndStopsReading)
{
    velhost::RecordingBackend host;
    readCifText("B 1 2 3 4; E B 5 6 7 8;");
    EXPECT_EQ(topSymbol().boxes.size(), 1u);
    EXPECT_EQ(host.output, "   --- End Found in File, Done Reading\n");
    // A second reading must take both boxes, so the stop caused by E does not outlast the import
    // it ended.
    readCifText("B 1 2 3 4; B 5 6 7 8;");
    EXPECT_EQ(topSymbol().boxes.size(), 2u);
}

TEST(CifReader, LongTokensAndCommentsDoNotOverrun)
{
    velhost::RecordingBackend host;
    std::string digits(300, '7');
    std::string name(300, 'Q');
    // Each part is far longer than a normal token. The boxes around the 5000-character extension
    // show that the reader finds the next command again after it.
    readCifText("(" + std::string(5000, 'x') + ");" + "L " + name + ";B " + digits +
                " 1 0 0;9" + std::string(5000, 'y') + ";B 1 2 3 4;");
    const auto &boxes = topSymbol().boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // 300 sevens exceed the 32-bit range and saturate, as shorter out-of-range numbers do.
    EXPECT_EQ(boxes[0].length, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(boxes[1].length, 1);
    ASSERT_EQ(importState().layers.size(), 1u);
    EXPECT_EQ(importState().layers[0].name, "QQQQQQQ");
    // The buffer keeps the first 95 characters of the name.
    EXPECT_EQ(host.output, "   --- ERROR: Layer name " + std::string(95, 'Q') +
                               " too long, cut to QQQQQQQ, line 1\n");
}

TEST(CifReader, InputCutOffInsideCommandsEnds)
{
    // Each text stops within a different command or argument, none with a closing ';'.
    const char *texts[] = {"(open comment", "9 open extension", "C 7 MX T 1", "C 7 M",
                           "DS 4 1", "DS", "L", "W 10 0 0 5", "P 1 2", "R 10 1"};
    // Nothing is compared here: the test passes when every reading returns. A fresh backend per
    // text keeps the messages apart.
    for (const char *text : texts) {
        velhost::RecordingBackend host;
        readCifText(text);
        SUCCEED() << text;
    }
    velhost::RecordingBackend host;
    // The last number touches the end of the file, with no separator after it, and must still
    // complete the second point.
    readCifText("W 10 0 0 5 5");
    ASSERT_EQ(topSymbol().wires.size(), 1u);
    EXPECT_EQ(topSymbol().wires[0].path.size(), 2u);
}

TEST(CifReader, ReadsAFixtureFile)
{
    velhost::RecordingBackend host;
    ASSERT_TRUE(test::readCifFixture("inverter.cif"));
    auto &state = importState();
    // The counts below describe the contents of inverter.cif and must change with it: the top
    // symbol and two definitions, in the order of the file.
    ASSERT_EQ(state.symbols.size(), 3u);
    EXPECT_EQ(state.symbols[1].number, 1);
    EXPECT_EQ(state.symbols[1].a, 100);
    EXPECT_EQ(state.symbols[1].b, 2);
    EXPECT_EQ(state.symbols[1].boxes.size(), 2u);
    EXPECT_EQ(state.symbols[1].wires.size(), 1u);
    EXPECT_EQ(state.symbols[2].calls.size(), 2u);
    EXPECT_EQ(topSymbol().calls.size(), 1u);
    EXPECT_EQ(state.layers.size(), 3u);
    // This must be the whole output, so the fixture has to end with E and raise no error.
    EXPECT_EQ(host.output, "   --- End Found in File, Done Reading\n");
}

} // namespace
} // namespace cifimport
