// Tests of vel_getvalue and vel_evalexpr.

#include "tcl_fixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

using ValueQueryTest = TclCommandsTest;
using Value = velhost::RecordingBackend::Value;

struct ValueCase {
    // Its four parts are the status, the type, the number and the text. Type 1 selects the number
    // and type 2 the text.
    Value value;
    int code;
    const char *result;
    const char *errorCode;
};

TEST_F(ValueQueryTest, GetValueAnswersNumbersTextsAndVerdicts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The table below keeps a pointer into this string, so the string must outlive the table.
    const std::string full(32, 'q');
    // A finite number without a fraction is reported as INT, even 1e20, which prints with an
    // exponent. The 17-digit value ends in 8, not 7, because that is the nearest double. NaN and
    // infinity count as DOUBLE. Trailing blanks of a text are kept, unlike in vel_getlist. Status
    // 1 is still a success, and an unknown type fails just as an unknown status does.
    const ValueCase cases[] = {
        {{0, 1, 3.0, ""}, TCL_OK, "3", "VELKOR INT 3"},
        {{1, 1, -42.0, ""}, TCL_OK, "-42", "VELKOR INT -42"},
        {{0, 1, 1e20, ""}, TCL_OK, "1e+20", "VELKOR INT 1e+20"},
        {{0, 1, 12345678901234567.0, ""}, TCL_OK, "12345678901234568", "VELKOR INT 12345678901234568"},
        {{0, 1, 2.5, ""}, TCL_OK, "2.5", "VELKOR DOUBLE 2.5"},
        {{0, 1, 0.1, ""}, TCL_OK, "0.1", "VELKOR DOUBLE 0.1"},
        {{0, 1, nan, ""}, TCL_OK, "NaN", "VELKOR DOUBLE NaN"},
        {{0, 1, inf, ""}, TCL_OK, "Inf", "VELKOR DOUBLE Inf"},
        {{0, 2, 0, "abc"}, TCL_OK, "abc", "VELKOR CHARACTER abc"},
        {{0, 2, 0, "ab   "}, TCL_OK, "ab   ", "VELKOR CHARACTER {ab   }"},
        {{0, 2, 0, full}, TCL_OK, full.c_str(), nullptr},
        {{2, 1, 1.0, ""}, TCL_ERROR, "vel_getvalue generated a warning in VELKOR",
         "VELKOR WARNING {vel_getvalue generated a warning in VELKOR}"},
        {{3, 1, 1.0, ""}, TCL_ERROR, "vel_getvalue generated an error in VELKOR",
         "VELKOR ERROR {vel_getvalue generated an error in VELKOR}"},
        {{4, 1, 1.0, ""}, TCL_ERROR, "vel_getvalue generated a unknown action in VELKOR",
         "VELKOR UNKNOWN {vel_getvalue generated unknown action in VELKOR}"},
        {{0, 3, 1.0, ""}, TCL_ERROR, "vel_getvalue generated a unknown action in VELKOR",
         "VELKOR UNKNOWN {vel_getvalue generated unknown action in VELKOR}"},
    };
    for (const ValueCase &c : cases) {
        host.values["PARM,A,VALUE"] = c.value;
        EXPECT_EQ(eval("vel_getvalue PARM,A,VALUE"), c.code) << c.result;
        EXPECT_EQ(result(), c.result);
        if (c.errorCode) {
            EXPECT_EQ(errorCode(), c.errorCode) << c.result;
        }
    }
}

TEST_F(ValueQueryTest, AFullCharacterValueIsExactly32Characters)
{
    // The host offers 40 characters and the command passes on the first 32. A text of exactly 32,
    // as in the table above, loses nothing.
    host.values["PARM,T,VALUE"] = {0, 2, 0, std::string(40, 'z')};
    EXPECT_EQ(eval("string length [vel_getvalue PARM,T,VALUE]"), TCL_OK);
    EXPECT_EQ(result(), "32");
}

TEST_F(ValueQueryTest, GetValueTurnsTheGuiSettingOffAroundTheQuery)
{
    // Both saved values are tried, because restoring must write back what was read and not a fixed
    // 1.
    for (int saved : {1, 0}) {
        host.clear();
        host.graphics[7] = saved;
        host.values["KP,,NUM,MAX"] = {0, 1, 12, ""};
        EXPECT_EQ(eval("vel_getvalue KP,,NUM,MAX"), TCL_OK);
        std::vector<std::string> sequence;
        for (const auto &call : host.calls) sequence.push_back(call.function + " " + call.args);
        // The setting is read and switched off before the query and written back after it. The
        // write happens even if the setting was already 0.
        EXPECT_EQ(sequence, (std::vector<std::string>{"GRINQR 7", "GRINFO 7,0", "cVelGetValue KP,,NUM,MAX",
                                                      "GRINFO 7," + std::to_string(saved)}));
        EXPECT_EQ(host.graphics[7], saved);
    }
    // A failing query must restore the setting too, or the GUI would stay switched off after an
    // error.
    host.graphics[7] = 1;
    EXPECT_EQ(eval("vel_getvalue missing"), TCL_ERROR);
    EXPECT_EQ(host.graphics[7], 1);
}

TEST_F(ValueQueryTest, GetValueCutsTheItemTo80Characters)
{
    // An unknown item fails, as the test above shows, so success here proves that the 90
    // characters were cut to these 80.
    host.values[std::string(80, 'i')] = {0, 1, 7, ""};
    EXPECT_EQ(eval("vel_getvalue [string repeat i 90]"), TCL_OK);
    EXPECT_EQ(result(), "7");
}

TEST_F(ValueQueryTest, EvalExprAnswersLongTextsWithoutTheGuard)
{
    // This text is far beyond the 32 characters vel_getvalue allows and must arrive whole.
    const std::string text(255, 's');
    host.expressions["STRCAT(a,b)"] = {0, 2, 0, text};
    host.expressions["1+2"] = {1, 1, 3, ""};
    host.expressions["bad"] = {3, 1, 0, ""};
    EXPECT_EQ(eval("vel_evalexpr STRCAT(a,b)"), TCL_OK);
    EXPECT_EQ(result(), text);
    // Texts are tagged STRING here, where vel_getvalue uses CHARACTER. Numbers get the same tags
    // from both commands.
    EXPECT_EQ(errorCode(), "VELKOR STRING " + text);
    EXPECT_EQ(eval("vel_evalexpr 1+2"), TCL_OK);
    EXPECT_EQ(errorCode(), "VELKOR INT 3");
    EXPECT_EQ(eval("vel_evalexpr bad"), TCL_ERROR);
    // The error text names vel_getvalue although vel_evalexpr was called. Scripts that match on
    // the message see that name.
    EXPECT_EQ(result(), "vel_getvalue generated an error in VELKOR");
    EXPECT_TRUE(host.callsTo("GRINQR").empty());
    EXPECT_TRUE(host.callsTo("GRINFO").empty());
}

TEST_F(ValueQueryTest, EvalExprCutsTheExpressionTo64Characters)
{
    // The limit for expressions is 64 characters, shorter than the 80 for items. The stored key
    // has that length, so the 70 digits match it only after the cut.
    host.expressions[std::string(64, '1')] = {0, 1, 5, ""};
    EXPECT_EQ(eval("vel_evalexpr [string repeat 1 70]"), TCL_OK);
    EXPECT_EQ(result(), "5");
}

} // namespace
