// uidl_limits_test.cpp --
//
//	The list and text limits of the converter, on generated input, and the
//	texts that are cut or left out at their edges.

#include "uidl_test_support.h"

#include <gtest/gtest.h>

using namespace uidltest;

namespace {

// count --
//   How often the part occurs in the text, overlapping ones included.
size_t count(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        n++;
    }
    return n;
}

std::string repeat(const std::string &line, int times)
{
    std::string text;
    for (int i = 0; i < times; i++) {
        text += line;
    }
    return text;
}

struct Converted {
    std::string tcl;
    std::string log;
};

// convertText --
//   Converts the text as t.uidl of the working directory; the Tcl and the
//   error log that came of it.
Converted convertText(const std::string &uidl)
{
    writeFile("t.uidl", uidl);
    RunResult run = convert({"-E", "file", "-f", "t.uidl"});
    EXPECT_EQ(run.code, 0);
    return Converted{readFile("t.EUI"), readFile("error.log")};
}

class LimitTest : public testing::Test {
protected:
    ScratchDir dir;
};

TEST_F(LimitTest, EntryCommandsBeyond3000AreLoggedOneByOne)
{
    Converted out = convertText(":N Men_M\n:A M\n:T Menu\n" + repeat(":C /CMD\n", 3002) + "Fnc_A\n:E\n");
    EXPECT_EQ(count(out.tcl, "      vel_sendcommand /CMD\n"), 3000u);
    EXPECT_EQ(count(out.log, "Cannot access index 3000.  Out of scope.  Skipping command...\n"), 2u);
}

TEST_F(LimitTest, ItemsAndFiltersBeyond500AreDroppedSilently)
{
    Converted out = convertText(":N Men_M\n:A M\n:T Menu\n" + repeat(":K kw\n", 501)
                                + repeat("K_LNf\n", 501) + repeat("Fnc_A\n", 501) + ":E\n");
    EXPECT_EQ(count(out.tcl, "![vel_getfilter 0 kw]"), 500u);
    EXPECT_EQ(count(out.tcl, " [list f 0]"), 500u);
    EXPECT_EQ(count(out.tcl, " Fnc_A"), 500u);
    EXPECT_EQ(out.log, "");
}

TEST_F(LimitTest, ControlsBeyond500AreLogged)
{
    Converted out = convertText(":N Fnc_D\n:A D\n:T Cmd\n" + repeat("Cmd_X\n", 501) + ":E\n");
    EXPECT_EQ(out.log, "ERROR in file:  UIDLDlgCtrl  Routine:  buffer_dlg_control()\n"
                       "   Max number of controls reached (500)\n\n\n");
}

TEST_F(LimitTest, SectionBeyond3000EntriesGoesBackToTheBody)
{
    // The "Cmd_" entry and 2999 property lines fit; two lines are left.
    Converted out = convertText(":N Fnc_D\n:A D\n:T Cmd\nCmd_X\n" + repeat("Prm_P\n", 3001) + ":E\n");
    EXPECT_EQ(count(out.log, "   Max number of commands reached\n"), 1u);
    EXPECT_EQ(count(out.log, "   Unknown control:  Prm_P\n"), 2u);
}

TEST_F(LimitTest, LongLinesKeepTheirFirst255Characters)
{
    std::string label(300, 'x');
    Converted out = convertText(":N Fnc_D\n:A " + label + "\n:T Cmd\n:E\n");
    EXPECT_NE(out.tcl.find("[::msgcat::mc \"" + std::string(252, 'x') + "\"]"), std::string::npos);
    EXPECT_EQ(out.tcl.find(std::string(253, 'x')), std::string::npos);
    EXPECT_EQ(count(out.log, "Line longer than 255 characters.  Rest of line ignored:  :A xxx"), 1u);
}

TEST_F(LimitTest, EdgesOfLabelsAndFilters)
{
    Converted out = convertText(":N Men_M\n:A    Label text   \n:T Menu\n:K   \nK_LN\n-\nFnc_A\n:E\n"
                                ":N Fnc_-H-\n:A X\n:T Cmd_N\nInp_P\n:E\n"
                                ":N Fnc_E\n:A    \n:T Command\n:E\n");
    EXPECT_NE(out.tcl.find("[::msgcat::mc \"Label text\"]"), std::string::npos);
    // Blank filters are left out; a heading or head dialog label of one
    // character becomes empty.
    EXPECT_EQ(out.tcl.find("vel_getfilter 0"), std::string::npos);
    EXPECT_NE(out.tcl.find("foreach node [list M_- Fnc_A] {"), std::string::npos);
    EXPECT_EQ(count(out.tcl, "[::msgcat::mc \"\"]"), 3u);
    // An empty label gets no dots.
    EXPECT_EQ(count(out.tcl, "\"$str ...\""), 0u);
}

TEST_F(LimitTest, PercentSignsAreWrittenUnchanged)
{
    Converted out = convertText(":N Odd_%s%d\n:A %s\n:T Menu\n:E\n:N Men_P%\n:A 100%\n:T Menu\nFnc_%s\n:E\n");
    EXPECT_NE(out.log.find("   Unknown block:  Odd_%s%d\n"), std::string::npos);
    EXPECT_NE(out.tcl.find("proc uidlmenu(P%)"), std::string::npos);
    EXPECT_NE(out.tcl.find("[::msgcat::mc \"100%\"]"), std::string::npos);
    EXPECT_NE(out.tcl.find("foreach node [list Fnc_%s] {"), std::string::npos);
}

} // namespace
