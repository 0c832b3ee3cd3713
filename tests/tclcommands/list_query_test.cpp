// Tests of vel_getlist.

#include "tcl_fixture.h"

#include <vector>

namespace {

using ListQueryTest = TclCommandsTest;
using List = velhost::RecordingBackend::List;

TEST_F(ListQueryTest, AnswersTheTextsWithoutTrailingBlanks)
{
    // The two leading numbers are the statuses of the size call and of the fill call, followed by
    // the texts the host holds.
    host.lists["comp"] = {0, 0, {"A   ", "1", "B", "2   "}};
    EXPECT_EQ(eval("vel_getlist comp"), TCL_OK);
    EXPECT_EQ(result(), "A 1 B 2");
    // The size counts each text with its trailing blanks plus one more character: "A   " takes 4 +
    // 1 = 5, "1" and "B" take 2 each, and "2   " takes 5, giving 14. The first call passes 0 to
    // ask for the size, and the second passes those 14.
    int needed = 5 + 2 + 2 + 5;
    EXPECT_EQ(host.callsTo("cVelGetList"),
              (std::vector<std::string>{"comp,0", "comp," + std::to_string(needed)}));
}

TEST_F(ListQueryTest, KeepsInnerBlanksAndCutsLongTexts)
{
    host.lists["parm"] = {0, 0, {"two words  ", std::string(300, 'v')}};
    // The script packs three facts into one result: the number of elements, the first text with
    // its inner blank intact, and the length of the second, cut from 300 to 255.
    EXPECT_EQ(eval("list [llength [set l [vel_getlist parm]]] [lindex $l 0] [string length [lindex $l 1]]"),
              TCL_OK);
    EXPECT_EQ(result(), "2 {two words} 255");
}

// The host knows the item under 255 characters, so the 256 given by the script find it only
// because the last one is cut off. Nothing is reported about the cut.
TEST_F(ListQueryTest, CutsTheItemTo255Characters)
{
    host.lists[std::string(255, 'k')] = {0, 0, {"x", "y"}};
    EXPECT_EQ(eval("vel_getlist [string repeat k 256]"), TCL_OK);
    EXPECT_EQ(result(), "x y");
}

struct FailureCase {
    const char *what;
    List list;
    const char *result;
    const char *errorCode;
};

TEST_F(ListQueryTest, FailuresOfBothCalls)
{
    // Either call can fail, and the message depends on which one did: status 2 gives slightly
    // different wording for the size and the fill. The texts are compared exactly, including
    // blanks and line ends. The first row has two good statuses and fails because there are no
    // texts. Statuses without a message of their own, 7 and 5 here, still fail, but with an empty
    // result.
    const FailureCase cases[] = {
        {"size zero", {0, 0, {}},
         "An internal error has occured, the list size returnedwas zero\n",
         "VELKOR ERROR {An internal error has occured, the list size returned} {was zero\n}"},
        {"size incorrect", {2, 0, {"a", "b"}},
         "An internal error has occured, the list size was incorrect for vel_getlist",
         "VELKOR ERROR {An internal error has occured, the list size was } "
         "{incorrect for vel_getlist}"},
        {"fill incorrect", {0, 2, {"a", "b"}},
         "An internal error has occured, the list size wasincorrect for vel_getlist",
         "VELKOR ERROR {An internal error has occured, the list size was} "
         "{incorrect for vel_getlist}"},
        {"fill unavailable", {0, 1, {"a", "b"}}, "The vel_getlist item \"it\" is not available\n",
         "VELKOR ERROR {The vel_getlist item \"} it {\" is not available\n}"},
        {"size other", {7, 0, {"a", "b"}}, "", "NONE"},
        {"fill other", {0, 5, {"a", "b"}}, "", "NONE"},
    };
    for (const FailureCase &c : cases) {
        host.lists["it"] = c.list;
        // Resetting the code keeps one left by the previous row from being taken for this row's.
        eval("set errorCode NONE");
        EXPECT_EQ(eval("vel_getlist it"), TCL_ERROR) << c.what;
        EXPECT_EQ(result(), c.result) << c.what;
        EXPECT_EQ(errorCode(), c.errorCode) << c.what;
    }
}

// An item the host does not know already fails at the size call, so no fill call may follow.
TEST_F(ListQueryTest, AnUnknownItemIsNotAvailable)
{
    EXPECT_EQ(eval("vel_getlist nothing"), TCL_ERROR);
    EXPECT_EQ(result(), "The vel_getlist item \"nothing\" is not available\n");
    EXPECT_EQ(host.callsTo("cVelGetList"), std::vector<std::string>{"nothing,0"});
}

} // namespace
