// Tests of what the simulated host answers to the menu system's queries:
// named lists with their two-call buffer protocol, the filter language,
// the curve-fitting data, and the GUI actions it prints.

#include <cstring>
#include <vector>

#include "command_tables.h"
#include "sim_fixture.h"

namespace {

using simtest::SimFixture;

class GuiQueries : public SimFixture {};

// list --
//   Calls cVelGetList the way a reader does: once for the size, once to fill.
std::vector<std::string> list(const char *item)
{
    int count = -1;
    int needed = cVelGetList(item, &count, nullptr, 0);
    // A negative result is the number of bytes needed, negated. It has to be below zero even for a
    // list without entries, which the "filter" query further down relies on.
    EXPECT_LT(needed, 0) << item;
    std::vector<char> buffer(static_cast<size_t>(-needed));
    EXPECT_EQ(cVelGetList(item, &count, buffer.data(), -needed), 0) << item;
    std::vector<std::string> texts;
    const char *at = buffer.data();
    // count is the number of entries, and each entry is two NUL-terminated texts, a name and its
    // value, laid end to end. For A = 2.5 the reader steps over 2 bytes for "A" and 4 for "2.5".
    for (int k = 0; k < 2 * count; ++k) {
        texts.emplace_back(at);
        at += texts.back().size() + 1;
    }
    return texts;
}

TEST_F(GuiQueries, ListsParametersWithTheirValues)
{
    cVelSendCommand("A = 2.5");
    cVelSendCommand("B = 'text'");
    cVelSendCommand("*dim,M,TABLE,2,3");
    EXPECT_EQ(list("PARM"), (std::vector<std::string>{"A", "2.5", "B", "text", "M", "TABLE(2,3,1)"}));
    EXPECT_EQ(list("filter"), std::vector<std::string>{});
}

TEST_F(GuiQueries, ListsComponentsWithTheirTypes)
{
    cVelSendCommand("/aux15");
    cVelSendCommand("cm,EMPTY_AREAS,area");
    cVelSendCommand("cm,EMPTY_KPS,kp");
    EXPECT_EQ(list("CM"), (std::vector<std::string>{"EMPTY_AREAS", "AREA", "EMPTY_KPS", "KP"}));
}

TEST_F(GuiQueries, RefusesUnknownListsAndShortBuffers)
{
    int count = 0;
    // Refusals are positive, 1 for an unknown list and 2 for a buffer that is too short, so a
    // caller can tell them from a size (negative) and from a filled buffer (0).
    EXPECT_EQ(cVelGetList("NOSUCH", &count, nullptr, 0), 1);
    cVelSendCommand("A = 1");
    int needed = cVelGetList("PARM", &count, nullptr, 0);
    ASSERT_EQ(needed, -4);   // "A" and "1" with their NULs
    char buffer[3];
    EXPECT_EQ(cVelGetList("PARM", &count, buffer, sizeof buffer), 2);
}

struct FilterCase {
    const char *filter;
    // status is what cVelGetFilter returns: 0 for a filter it could evaluate, 2 for parentheses
    // nested too deep, 3 for bad syntax. count is 1 where the filter holds and 0 where it does not
    // or is refused.
    int status, count;
};

TEST_F(GuiQueries, EvaluatesFiltersOverTheNamesSwitchedOn)
{
    ASSERT_EQ(cVelSendCommand("*filter,on,struct,Thermal,OLD"), 0);
    ASSERT_EQ(cVelSendCommand("*filter,off,old"), 0);
    // STRUCT and THERMAL are on and OLD is off, whatever case they were typed in. An empty filter
    // holds. Three nested parentheses pass and a fourth is refused. The last row pins the
    // precedence: with & before | it is 1 | (0 & 0) = 1, while reading from left to right would
    // give (1 | 0) & 0 = 0.
    const FilterCase cases[] = {
        {"", 0, 1},                 {"STRUCT", 0, 1},          {"struct", 0, 1},
        {"OLD", 0, 0},              {"STRUCT & THERMAL", 0, 1}, {"STRUCT&OLD", 0, 0},
        {"OLD | THERMAL", 0, 1},    {"!OLD", 0, 1},            {"!!OLD", 0, 0},
        {"!(STRUCT & OLD)", 0, 1},  {"(((STRUCT)))", 0, 1},    {"((((STRUCT))))", 2, 0},
        {"STRUCT &", 3, 0},         {"(STRUCT", 3, 0},         {"STRUCT THERMAL", 3, 0},
        {"STRUCT|OLD&OLD", 0, 1},
    };
    for (const FilterCase &c : cases) {
        // Starting from -1 shows up a call that leaves count unset, even where 0 is expected.
        int count = -1;
        EXPECT_EQ(cVelGetFilter(c.filter, 0, &count), c.status) << c.filter;
        EXPECT_EQ(count, c.count) << c.filter;
    }
    EXPECT_EQ(cVelSendCommand("*filter,on,bad-name"), 3);
    // Takes away the text printed so far, such as the message for bad-name, so that the comparison
    // below sees just what *filter prints.
    output();
    cVelSendCommand("*filter");
    EXPECT_EQ(output(), " Filter names on: STRUCT THERMAL\n");
}

TEST_F(GuiQueries, AnswersCurveFittingFromExperimentalData)
{
    cVelSendCommand("*expdata,tension,0.0,0.0,1");
    // The second value is an expression, stored as 100; the check of values[1] below reads it
    // back.
    cVelSendCommand("*expdata,tension,0.1,2*50,1");
    cVelSendCommand("*expdata,shear,1,2");
    int longest = 0, names = 0;
    ASSERT_NE(MAT_GetNumExpNames(1, &longest, &names), 0);
    // The length leaves out the NUL: TENSION has 7 letters, so each name buffer needs 8 bytes.
    EXPECT_EQ(longest, 7);
    EXPECT_EQ(names, 2);
    char first[8], second[8];
    char *buffers[2] = {first, second};
    ASSERT_NE(GetExperimentNameList_(1, buffers, 2), 0);
    EXPECT_STREQ(first, "TENSION");
    EXPECT_STREQ(second, "SHEAR");
    int points = 0;
    ASSERT_NE(GetNumberOfExperimentalDataPoints_(1, 1, &points), 0);
    EXPECT_EQ(points, 2);
    EXPECT_EQ(GetNumberOfExperimentalDataPoints_(1, 3, &points), 0);
    // Experiments asked for by number count from 1, but the last argument here counts points from
    // 0: with two tension points, 1 is the second and 2, tried below, is past the end. Unlike
    // cVelSendCommand, the calls that fill in data return 0 for failure.
    EXPECT_EQ(MAT_GetFittedExperimentalDataPointSize(1, "Tension", 1, 1), 3);
    double values[3] = {};
    int valueCount = 0;
    ASSERT_NE(GetFittedExperimentalDataPoint_(1, "TENSION", 1, 1, values, &valueCount), 0);
    EXPECT_EQ(valueCount, 3);
    EXPECT_EQ(values[1], 100);
    EXPECT_EQ(GetFittedExperimentalDataPoint_(1, "TENSION", 1, 2, values, &valueCount), 0);
    // Naming an experiment without values drops its data, so even point 0 then has size 0.
    cVelSendCommand("*expdata,tension");
    EXPECT_EQ(MAT_GetFittedExperimentalDataPointSize(1, "TENSION", 1, 0), 0);
}

TEST_F(GuiQueries, PrintsEachGuiAction)
{
    cVelMenuCommand(12);
    he_LoadNewHelpFile("help/index.html", 1, 1);
    Change_Sense(0, 1);
    cVelSetHardCopy(0, "lp", "ps", "LPT1", 1, 2);
    cVelSetHardCopy(1, nullptr, nullptr, nullptr, 0, 0);
    cVelSetResource("font", "Courier");
    int shape = 2;
    GRCURS(&shape);
    // Setting the shape that is already set prints nothing: the expected output has one cursor
    // line for the two calls.
    GRCURS(&shape);
    uidl_pop();
    EXPECT_EQ(GetVelCursor(), 2);
    EXPECT_EQ(output(), "GUI: menu command 12\n"
                        "GUI: help file help/index.html loaded (1, 1)\n"
                        "GUI: controls sensitivity set (0, 1)\n"
                        "GUI: hard copy 0: printer lp, driver ps, port LPT1 (1, 2)\n"
                        "GUI: hard copy settings applied\n"
                        "GUI: resource font = Courier\n"
                        "GUI: cursor shape 2\n"
                        "GUI: menu pop-up requested\n");
}

} // namespace
