// uidl_menu_tree_test.cpp --
//
//	Loads the generated Tcl of the menu and dialog fixtures into a real
//	interpreter and walks the menu tree the way the menu system does:
//	filters answer from a table, filtered entries are left out and the
//	entries a heading or head function groups are listed once.

#include "uidl_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace uidltest;

namespace {

// vel_getfilter answers from the array filters; walk prints the tree
// below an entry, expanding every branch with its parent's key as top
// and the level the branch was listed at.
const char kMenuSystem[] = R"tcl(
package require msgcat
proc vel_getfilter {type text} {
    return $::filters($type,$text)
}
proc walk {key top level indent} {
    set out ""
    foreach child [::duriz::uidlmenu::uidlmenuItems::uidlmenu($key) $top 0 $level] {
        lassign $child id label tags icon
        append out "$indent$id | $label | $tags | $icon\n"
        if {[lsearch $tags branch] != -1} {
            set childKey [string range $id 0 [expr {[string last __ $id] - 1}]]
            regexp {headlevel__([0-9]+)} $tags -> childLevel
            append out [walk $childKey $key [expr {$childLevel - 1}] "$indent  "]
        }
    }
    return $out
}
)tcl";

class MenuTreeTest : public testing::Test {
protected:
    void SetUp() override { load({"menus", "dialogs"}); }

    // load --
    //   Converts the named fixtures and sources their Tcl into a fresh
    //   interpreter beside the menu system.
    void load(std::initializer_list<const char *> names)
    {
        interp = Tcl_CreateInterp();
        ASSERT_EQ(Tcl_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);
        ASSERT_EQ(Tcl_Eval(interp, kMenuSystem), TCL_OK) << Tcl_GetStringResult(interp);
        for (std::string name : names) {
            writeFile(name + ".uidl", readFile(dataFile(name + ".uidl")));
            ASSERT_EQ(convert({"-f", name + ".uidl"}).code, 0);
            ASSERT_EQ(Tcl_Eval(interp, ("source " + name + ".EUI").c_str()), TCL_OK)
                << Tcl_GetStringResult(interp);
        }
    }

    void TearDown() override
    {
        if (interp != nullptr) {
            Tcl_DeleteInterp(interp);
        }
        unsetenv("VELKOR_MENU_UIDL");
    }

    // walk --
    //   The menu tree as the menu system walks it from Root with the
    //   filters set.
    std::string walk(const char *filters)
    {
        std::string script = std::string("array set ::filters {") + filters + "}; walk Root {} 0 {}";
        EXPECT_EQ(Tcl_Eval(interp, script.c_str()), TCL_OK) << Tcl_GetStringResult(interp);
        return Tcl_GetStringResult(interp);
    }

    ScratchDir dir;
    Tcl_Interp *interp = nullptr;
};

const char kAllPass[] =
    "0,expert 1 1,mech 1 0,advanced 1 0,geom 1 1,struct 1 0,#fine 1 0,picker 1 1,prod 1";

TEST_F(MenuTreeTest, TreeListsEachEntryOnceAndLeavesFilteredEntriesOut)
{
    // Fnc_MeshLines fails its item filter #fine; Fnc_Pick its block
    // filter picker.
    std::string tree = walk("0,expert 1 1,mech 1 0,advanced 1 0,geom 1 1,struct 1 0,#fine 0 "
                            "0,picker 0 1,prod 1");
    EXPECT_EQ(tree,
              "Fnc_Files__Root | Files | leaf leaflevel__1 | dlgicon\n"
              "Prep__Root | Preprocessor | branch headlevel__1 | \n"
              "  Prep_-MeshTool-__Prep | Mesh Tool | branch HEAD headlevel__2 | \n"
              "    Fnc_MeshAreas__Prep_-MeshTool- | Mesh Areas | leaf leaflevel__3 | dlgicon\n"
              "  Fnc_Plain__Prep | Plain | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_-Foo-__Prep | Foo Head | branch HEAD headlevel__2 | \n"
              "    Fnc_Bar__Fnc_-Foo-_HEADPrep | Bar | leaf leaflevel__4 | dlgicon\n"
              "  Prep_-Two-__Prep | Two | branch HEAD headlevel__2 | \n"
              "    Fnc_Last__Prep_-Two- | Last | leaf leaflevel__3 | dlgicon\n"
              "Solu__Root | Solution | branch headlevel__1 | \n"
              "  Solu_NeverSeen__Solu | NeverSeen | branch HEAD headlevel__2 | \n"
              "    Fnc_Solve__Solu_NeverSeen | Solve | leaf leaflevel__3 | dlgicon\n"
              "  Fnc_-Run-__Solu | Run | leaf leaflevel__2 | dlgicon\n");
}

TEST_F(MenuTreeTest, BlockFilterOfAMenuRemovesItsBranch)
{
    std::string tree = walk("0,expert 1 1,mech 1 0,advanced 1 0,geom 1 1,struct 0 0,#fine 1 "
                            "0,picker 1 1,prod 1");
    EXPECT_EQ(tree.find("Prep__Root"), std::string::npos);
    EXPECT_NE(tree.find("Solu__Root"), std::string::npos);
}

TEST_F(MenuTreeTest, MenuUidlVariableMarksDialogsAndPickers)
{
    setenv("VELKOR_MENU_UIDL", "1", 1);
    ASSERT_EQ(Tcl_Eval(interp, "set ::env(VELKOR_MENU_UIDL) 1"), TCL_OK);
    std::string tree = walk(kAllPass);
    EXPECT_NE(tree.find("Fnc_Files__Root | Files ... | leaf leaflevel__1 | dlgicon\n"), std::string::npos);
    EXPECT_NE(tree.find("Fnc_Pick__Solu | Pick Nodes + | leaf leaflevel__2 | pickicon\n"), std::string::npos);
    // Immediate dialogs without fields or calls take no dots.
    EXPECT_NE(tree.find("Fnc_Plain__Prep | Plain | leaf"), std::string::npos);
    EXPECT_NE(tree.find("Fnc_MeshLines__Prep_-MeshTool- | Mesh Lines | leaf"), std::string::npos);
    EXPECT_NE(tree.find("Fnc_MeshAreas__Prep_-MeshTool- | Mesh Areas ... | leaf"), std::string::npos);
}

TEST_F(MenuTreeTest, EntryCommandsAreSentInOrder)
{
    ASSERT_EQ(Tcl_Eval(interp, "set ::sent {}; proc vel_sendcommand {args} { lappend ::sent $args }; "
                               "::duriz::uidlmenu::uidlmenuItems::uidlexec(Root); set ::sent"),
              TCL_OK);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "/PREP7 /SOLU");
}

// Labels holding double quotes, a backslash at the end or unbalanced
// brackets and braces show exactly their text; those that substitute on
// purpose still do.
class LabelTreeTest : public MenuTreeTest {
protected:
    void SetUp() override { load({"labels"}); }
};

TEST_F(LabelTreeTest, EveryLabelShowsItsText)
{
    ASSERT_EQ(Tcl_Eval(interp, "set ::count 3"), TCL_OK);
    EXPECT_EQ(walk(""),
              "Quotes__Root | Menu \"one\" | branch headlevel__1 | \n"
              "  Fnc_Say__Quotes | Say \"hi\" | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Path__Quotes | Path C:\\ | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Open__Quotes | Open [x | leaf leaflevel__2 | pickicon\n"
              "  Fnc_Close__Quotes | Close } then { | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Brace__Quotes | Brace { | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Up__Quotes | Up ABC | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Count__Quotes | Count 3 | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_Said__Quotes | Said \"so\" | leaf leaflevel__2 | dlgicon\n"
              "  Fnc_-Q-__Quotes | Head \"q\" | branch HEAD headlevel__2 | \n"
              "    Fnc_Inner__Fnc_-Q-_HEADQuotes | Inner | leaf leaflevel__4 | dlgicon\n");
}

} // namespace
