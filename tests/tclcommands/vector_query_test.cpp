// Tests of vel_getvector.

#include "tcl_fixture.h"

#include <cmath>
#include <vector>

namespace {

using Vector = velhost::RecordingBackend::Vector;
using Value = velhost::RecordingBackend::Value;

// Runs vel_getvector against a recording host and checks the Tcl result, the host messages, the
// recorded calls and the GUI setting in graphics[7]. Elements and dimensions reach the command
// separately: the vector record holds the elements, while each dimension answers its own PARM
// query. A test can therefore make the two disagree, which the refusal tests rely on. Tests that
// loop over cases clear the host before each one, so counts and call lists cover a single
// evaluation.
class VectorQueryTest : public TclCommandsTest {
protected:
    // Defines an array parameter with its three dimensions.
    void define(const std::string &name, Vector vector, double x, double y, double z)
    {
        host.vectors[name] = std::move(vector);
        host.values["PARM," + name + ",DIM,X"] = {0, 1, x, ""};
        host.values["PARM," + name + ",DIM,Y"] = {0, 1, y, ""};
        host.values["PARM," + name + ",DIM,Z"] = {0, 1, z, ""};
    }
};

struct ShapeCase {
    const char *what;
    Vector vector;
    double x, y, z;
    const char *result;
};

TEST_F(VectorQueryTest, AnswersPlanesOfColumnsOfRows)
{
    // Columns vary fastest: in the 3 x 2 x 1 array the fourth element, 4, opens the second row. A
    // type 2 table also stores an index row and column, so its 2 x 1 body needs (2+1) * (1+1) = 6
    // elements and is reported as 3 2 1. Strings shorter than 8 characters are padded with blanks
    // to 8, and Tcl then braces them. Surplus elements are left out of the answer.
    const ShapeCase cases[] = {
        {"3 x 2 x 1 array", {1, {1, 2, 3, 4, 5, 6}, {}, 0}, 3, 2, 1,
         "{{1.0 2.0 3.0} {4.0 5.0 6.0}} {3 2 1}"},
        {"1 x 1 x 2 array", {1, {1.5, -2}, {}, 0}, 1, 1, 2, "{{1.5}} {{-2.0}} {1 1 2}"},
        {"2 x 1 table with its index row and column", {2, {0, 10, 20, 1, 11, 21}, {}, 0}, 2, 1, 1,
         "{{0.0 10.0 20.0} {1.0 11.0 21.0}} {3 2 1}"},
        {"character array", {4, {}, {"ABC", "DEFGHIJK", "x y"}, 0}, 3, 1, 1,
         "{{{ABC     } DEFGHIJK {x y     }}} {3 1 1}"},
        {"fewer dimensions than elements", {1, {1, 2, 3, 4}, {}, 0}, 2, 1, 1, "{{1.0 2.0}} {2 1 1}"},
    };
    for (const ShapeCase &c : cases) {
        host.clear();
        host.graphics[7] = 1;
        define("ARR", c.vector, c.x, c.y, c.z);
        EXPECT_EQ(eval("vel_getvector ARR"), TCL_OK) << c.what;
        EXPECT_EQ(result(), c.result) << c.what;
        EXPECT_EQ(host.graphics[7], 1) << c.what;
        // The exact list fixes the order of the queries and allows one per axis.
        EXPECT_EQ(host.callsTo("cVelGetValue"),
                  (std::vector<std::string>{"PARM,ARR,DIM,X", "PARM,ARR,DIM,Y", "PARM,ARR,DIM,Z"}));
    }
}

TEST_F(VectorQueryTest, TheResultIsAListScriptsCanIndex)
{
    define("ARR", {1, {1, 2, 3, 4, 5, 6}, {}, 0}, 3, 2, 1);
    // Plane 0, row 1, column 2 is element 2 + 3 * 1 = 5 counted from zero, hence 6.0. The
    // dimensions come last, so "end" finds them whatever the number of planes.
    EXPECT_EQ(eval("set v [vel_getvector ARR]; list [lindex $v 0 1 2] [lindex $v end]"), TCL_OK);
    EXPECT_EQ(result(), "6.0 {3 2 1}");
}

TEST_F(VectorQueryTest, ScalarsAnswerAsGetValue)
{
    for (int type : {0, 3}) {
        host.vectors["S"] = {type, {}, {}, 0};
        host.values["PARM,S,VALUE"] = {0, 1, 4, ""};
        EXPECT_EQ(eval("vel_getvector S"), TCL_OK);
        EXPECT_EQ(result(), "4");
        EXPECT_EQ(errorCode(), "VELKOR INT 4");
    }
    // T has no stored value, so the query fails; the error names vel_getvalue because scalars take
    // that command's path.
    host.vectors["T"] = {0, {}, {}, 0};
    EXPECT_EQ(eval("vel_getvector T"), TCL_ERROR);
    EXPECT_EQ(result(), "vel_getvalue generated an error in VELKOR");
}

struct RefusalCase {
    const char *name;
    const char *message;   // at level 2
};

TEST_F(VectorQueryTest, LongAndUndefinedNamesFailWithAHostMessage)
{
    // The case table keeps only a pointer into this string, so it must outlive the loop.
    const std::string name33(33, 'n');
    const RefusalCase cases[] = {
        {name33.c_str(), "The VSL variable must be 32 characters.\n"},
        {"UNDEF", "The VSL variable UNDEF is not defined.\n"},
    };
    for (const RefusalCase &c : cases) {
        host.clear();
        EXPECT_EQ(eval(std::string("vel_getvector ") + c.name), TCL_ERROR) << c.name;
        // The reason goes out as a host message, with a newline, and the Tcl result stays empty.
        EXPECT_EQ(result(), "");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].level, 2);
        EXPECT_EQ(host.messages[0].text, c.message);
    }
    EXPECT_TRUE(host.callsTo("cVelGetVectInfo") == std::vector<std::string>{"UNDEF"});
}

TEST_F(VectorQueryTest, ANameOf32CharactersIsQueried)
{
    // The longest name accepted; 33 characters are refused above.
    const std::string name(32, 'm');
    define(name, {1, {9}, {}, 0}, 1, 1, 1);
    EXPECT_EQ(eval("vel_getvector " + name), TCL_OK);
    EXPECT_EQ(result(), "{{9.0}} {1 1 1}");
}

TEST_F(VectorQueryTest, AFailingDimensionQueryRestoresTheGuiSetting)
{
    const char *axes[] = {"X", "Y", "Z"};
    for (const char *axis : axes) {
        host.clear();
        host.graphics[7] = 1;
        define("ARR", {1, {1, 2}, {}, 0}, 2, 1, 1);
        // Only this axis fails; the other two still answer with status 0.
        host.values[std::string("PARM,ARR,DIM,") + axis].status = 2;
        std::string text = std::string("Unable to get the VSL variable ARR's ") + axis + " dimension value.";
        EXPECT_EQ(eval("vel_getvector ARR"), TCL_ERROR) << axis;
        EXPECT_EQ(result(), text);
        // The text contains spaces, so it stands braced as a single list element.
        EXPECT_EQ(errorCode(), "VELKOR ERROR {" + text + "}");
        EXPECT_EQ(errorInfoStart(), text);
        EXPECT_EQ(host.graphics[7], 1) << axis;
        // Dimensions are queried before the elements, so a failure here means no elements are
        // fetched.
        EXPECT_TRUE(host.callsTo("cVelGetVect").empty());
    }
}

TEST_F(VectorQueryTest, AnEmptyArrayFailsWithTheSizeOfZero)
{
    define("E", {1, {}, {}, 0}, 0, 0, 0);
    EXPECT_EQ(eval("vel_getvector E"), TCL_ERROR);
    EXPECT_EQ(result(), "The VSL variable E has a size of zero.");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The VSL variable E has a size of zero.\n");
}

TEST_F(VectorQueryTest, DimensionsBeyondTheElementsAreRefused)
{
    struct Case {
        int type;
        double x, y, z;
    };
    // Each row breaks the match differently. With six elements, 3 * 3 asks for 9, and a 2 x 2
    // table with its index row and column also needs 9; the table with two planes needs 2 * 2 * 2
    // = 8. A zero dimension is refused although its product would not exceed the size, and so are
    // negative, huge and NaN values.
    const Case cases[] = {{1, 3, 3, 1},   {2, 2, 2, 1},         {1, -1, 2, 1}, {1, 1e12, 1, 1},
                          {4, 2, 2, 2},   {1, 0, 2e9, 2e9},     {1, 2, 0, 1},  {1, 6, 1, 0},
                          {1, NAN, 1, 1}, {2, 1, 1, 2}};
    for (const Case &c : cases) {
        host.clear();
        Vector vector{c.type, {1, 2, 3, 4, 5, 6}, {}, 0};
        // Character elements live in the string list, so this case has three of them against 2 * 2
        // * 2 = 8.
        if (c.type == 4) vector = {4, {}, {"a", "b", "c"}, 0};
        define("BAD", vector, c.x, c.y, c.z);
        EXPECT_EQ(eval("vel_getvector BAD"), TCL_ERROR) << c.x << " " << c.y;
        EXPECT_EQ(result(), "The VSL variable BAD's dimensions do not match its size.");
        EXPECT_TRUE(host.callsTo("cVelGetVect").empty());
    }
}

TEST_F(VectorQueryTest, AnUnknownTypeFailsWithAnEmptyResult)
{
    define("ODD", {9, {1}, {}, 0}, 1, 1, 1);
    host.graphics[7] = 1;
    EXPECT_EQ(eval("vel_getvector ODD"), TCL_ERROR);
    // Unlike the dimension errors, this failure leaves no text in the result.
    EXPECT_EQ(result(), "");
    EXPECT_EQ(host.graphics[7], 1);
}

} // namespace
