// Tests of the simulated host's interpreter: expressions, parameters and
// arrays, command statuses and message marks, through cVelSendCommand as
// the plug-ins reach it.

#include <cstring>

#include "sim_fixture.h"

namespace {

using simtest::SimFixture;

// Sends command lines and expressions to a simulated host and checks the status that comes back,
// the printed text and the parameters left behind. The fixture builds a fresh host before each
// test, so a parameter, key or callback set in one test is gone in the next; start() swaps in a
// host with other options halfway through a test. Status 0 means success, 2 a warning and 3 an
// error. output() returns what was printed since the previous call and empties the record, so the
// order of commands and output() calls decides which text a check sees.
class Interpreter : public SimFixture {};

struct NumberCase {
    const char *expression;
    double value;
};

TEST_F(Interpreter, EvaluatesExpressionsWithTheHostsPrecedence)
{
    ASSERT_EQ(cVelSendCommand("A = 3"), 0);
    ASSERT_EQ(cVelSendCommand("*dim,M,,2"), 0);
    ASSERT_EQ(cVelSendCommand("M(2) = 8"), 0);
    // Power binds tighter than the sign and groups from the right: -2**2 is -(2**2) = -4, and
    // 2**3**2 is 2**9 = 512. Division and subtraction group from the left, so 10/4/5 is 2.5/5 =
    // 0.5. NINT rounds halves away from zero, and names match in either case: M(2)/m(1+1) is 8/8.
    const NumberCase cases[] = {
        {"2+3*4**2", 50},      {"-2**2", -4},          {"2**-1", 0.5},
        {"2**3**2", 512},      {"(2+3)*4", 20},        {"10/4/5", 0.5},
        {"8-3-2", 3},          {"-(1+2)*-2", 6},       {"1.5e1+.5", 15.5},
        {"ABS(-3)", 3},        {"SQRT(16)", 4},        {"SIN(0)+COS(0)", 1},
        {"NINT(2.5)", 3},      {"NINT(-2.5)", -3},     {"RDINQR(10)", 1},
        {"RDINQR(3)", 0},      {"a*2", 6},             {"M(2)/m(1+1)", 1},
    };
    for (const NumberCase &c : cases) {
        double number = -1;
        char text[256] = {};
        int kind = 0;
        EXPECT_EQ(cVelEvalExpr(c.expression, &number, text, &kind), 0) << c.expression;
        EXPECT_EQ(kind, 1) << c.expression;
        EXPECT_DOUBLE_EQ(number, c.value) << c.expression;
    }
}

TEST_F(Interpreter, RefusesBadExpressionsAsErrors)
{
    cVelSendCommand("*dim,M,,2");
    // M alone lacks its subscript, M(3) passes the extent of 2, and M(1,2) names a second column
    // that is not there. The long strings test depth: 100000 minus signs before 1, or 50000
    // chained powers of 1, would both come to 1 by arithmetic, so only their nesting can make them
    // errors.
    const std::string bad[] = {"1/0",      "SQRT(-1)", "Q+1",  "(1+2",   "'a'+1", "1 2",
                               "ABS(1,2)", "M",        "M(3)", "M(1,2)", " ",     "2**",
                               std::string(300, '(') + "1", std::string(100000, '-') + "1",
                               [] {
                                   std::string powers;
                                   for (int i = 0; i < 50000; ++i) powers += "1**";
                                   return powers + "1";
                               }()};
    for (const std::string &expression : bad) {
        double number = -1;
        char text[256] = {};
        int kind = -1;
        EXPECT_EQ(cVelEvalExpr(expression.c_str(), &number, text, &kind), 3) << expression;
        std::string assignment = "X = " + expression;
        if (expression == " ") continue;   // "X = " deletes
        EXPECT_EQ(cVelSendCommand(assignment.c_str()), 3) << assignment;
    }
    // None of the refused assignments may leave a half-made X behind.
    EXPECT_EQ(host->parameters.find("X"), nullptr);
}

struct MessageCase {
    const char *expression;
    const char *reason;
};

TEST_F(Interpreter, NamesWhatIsWrongInAnExpression)
{
    // The last case is well formed, but 1e309 is beyond the range of a double; the overflow is
    // refused instead of storing infinity.
    const MessageCase cases[] = {
        {"1/0", "division by zero"},
        {"SQRT(-1)", "SQRT of a negative number"},
        {"Q+1", "the parameter Q is not defined"},
        {"(1+2", "a ')' is missing"},
        {"1e308*10", "the result is not a finite number"},
    };
    for (const MessageCase &c : cases) {
        std::string assignment = std::string("X = ") + c.expression;
        EXPECT_EQ(cVelSendCommand(assignment.c_str()), 3) << assignment;
        // Taking the output inside the loop empties it, so a reason printed for one case cannot
        // satisfy the check of the next.
        std::string printed = output();
        EXPECT_NE(printed.find(" *** ERROR ***"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << assignment << ": " << printed;
    }
}

TEST_F(Interpreter, ReadsBatchModeFromRdinqr)
{
    // Replaces the host made by SetUp, because batch mode is an option given when the host is
    // created. RDINQR(10) then gives 0, against 1 on the default host.
    start({.gui = false, .batch = true, .journalPath = {}});
    EXPECT_EQ(cVelSendCommand(")_ZRD=RDINQR(10)"), 0);
    double number = -1;
    int kind = 0;
    char text[33];
    EXPECT_EQ(cVelGetValue("PARM,_ZRD,VALUE", &number, text, &kind), 0);
    EXPECT_EQ(number, 0.0);
}

// Element (i, j, k) of a 3 x 2 x 2 array lands at (i-1) + (j-1)*3 + (k-1)*6.
TEST_F(Interpreter, StoresArraysInTheHostsOrder)
{
    ASSERT_EQ(cVelSendCommand("*dim,m,ARRAY,3,2,2"), 0);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 3; ++i) {
                // The value spells out its own subscripts, so a swapped axis shows up at once:
                // M(3,2,1) holds 321 and must land at 2 + 1*3 + 0*6 = 5.
                std::string line = "M(" + std::to_string(i) + "," + std::to_string(j) + "," +
                                   std::to_string(k) + ") = " + std::to_string(100 * i + 10 * j + k);
                ASSERT_EQ(cVelSendCommand(line.c_str()), 0) << line;
            }
    int type = 0, count = 0;
    // The return value is the size in bytes that a caller must provide for cVelGetVect: 12 doubles
    // of 8 bytes.
    EXPECT_EQ(cVelGetVectInfo("M", &type, &count), 12 * 8);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(count, 12);
    double values[12];
    ASSERT_EQ(cVelGetVect(values, "m"), 0);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= 2; ++j)
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(values[(i - 1) + (j - 1) * 3 + (k - 1) * 6], 100 * i + 10 * j + k);
    const char *axes[][2] = {{"PARM,M,DIM,X", "3"}, {"PARM,M,DIM,Y", "2"}, {"PARM,M,DIM,Z", "2"}};
    for (const auto &axis : axes) {
        double number = 0;
        int kind = 0;
        char text[33];
        EXPECT_EQ(cVelGetValue(axis[0], &number, text, &kind), 0);
        EXPECT_EQ(number, std::stod(axis[1])) << axis[0];
    }
    // One subscript is past its own extent in each line. M(4,1,1) would otherwise fall on offset
    // 3, which belongs to M(1,2,1), so checking only the total size would not catch it.
    EXPECT_EQ(cVelSendCommand("M(4,1,1) = 1"), 3);
    EXPECT_EQ(cVelSendCommand("M(1,1,3) = 1"), 3);
}

// A 2 x 3 TABLE stores 3 x 4 values per plane: row 0 and column 0 are the
// index values, element (i, j) at i + j*3.
TEST_F(Interpreter, KeepsATablesIndexRowAndColumn)
{
    ASSERT_EQ(cVelSendCommand("*dim,T,TABLE,2,3"), 0);
    ASSERT_EQ(cVelSendCommand("T(1,0) = 0.5"), 0);   // index column
    ASSERT_EQ(cVelSendCommand("T(0,3) = 30"), 0);    // index row
    ASSERT_EQ(cVelSendCommand("T(2,3) = 23"), 0);
    // Row 0 is added in front of the data rows and does not shift their upper bound, so 2 is still
    // the last row.
    EXPECT_EQ(cVelSendCommand("T(3,0) = 1"), 3);
    int type = 0, count = 0;
    EXPECT_EQ(cVelGetVectInfo("T", &type, &count), 12 * 8);
    EXPECT_EQ(type, 2);
    double values[12] = {};
    ASSERT_EQ(cVelGetVect(values, "T"), 0);
    EXPECT_EQ(values[1 + 0 * 3], 0.5);
    EXPECT_EQ(values[0 + 3 * 3], 30);
    // The last element of the plane: 2 + 3*3 = 11, the end of the 12 values.
    EXPECT_EQ(values[2 + 3 * 3], 23);
    double rows = 0;
    int kind = 0;
    char text[33];
    cVelGetValue("PARM,T,DIM,X", &rows, text, &kind);
    EXPECT_EQ(rows, 2);   // the data rows; the reader adds the index row
}

TEST_F(Interpreter, CutsCharacterElementsAtEightCharacters)
{
    ASSERT_EQ(cVelSendCommand("*dim,NAMES,CHAR,3"), 0);
    ASSERT_EQ(cVelSendCommand("NAMES(1) = 'polysilicon'"), 0);
    ASSERT_EQ(cVelSendCommand("names(2) = 'via'"), 0);
    // A number does not fit a CHAR element; the refusal leaves the third name empty, as the check
    // of slots[2] shows.
    EXPECT_EQ(cVelSendCommand("NAMES(3) = 5"), 3);
    int type = 0, count = 0;
    // Each element takes 9 bytes, 8 characters and a closing NUL, even when its text is shorter.
    EXPECT_EQ(cVelGetVectInfo("NAMES", &type, &count), 3 * 9);
    EXPECT_EQ(type, 4);
    char block[27];
    // With a filler other than NUL, a terminator found later must have been written by the host.
    std::memset(block, '#', sizeof block);
    // For character arrays cVelGetVect takes a list of pointers, one per element, instead of one
    // flat block of values.
    char *slots[3] = {block, block + 9, block + 18};
    ASSERT_EQ(cVelGetVect(slots, "NAMES"), 0);
    // Comparing 9 bytes includes the NUL, which a plain string comparison would not show as
    // missing from the first slot.
    EXPECT_EQ(std::string(block, 9), std::string("polysili\0", 9));
    EXPECT_STREQ(slots[1], "via");
    EXPECT_STREQ(slots[2], "");
    double number;
    char text[256];
    int kind = 0;
    ASSERT_EQ(cVelEvalExpr("NAMES(1)", &number, text, &kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(text, "polysili");
}

TEST_F(Interpreter, AnswersScalarsAndUndefinedNames)
{
    cVelSendCommand("N = 2.5");
    cVelSendCommand("S = 'hello'");
    std::string longText = "LONG = '" + std::string(40, 'x') + "'";
    cVelSendCommand(longText.c_str());
    struct Case {
        const char *name;
        int type, count, size;
    };
    std::string name33(33, 'A');
    // A numeric scalar has type 0 and a text scalar type 3, unlike the arrays' types 1, 2 and 4.
    // The size of S is 9, whatever the length of its text. An undefined name and one too long to
    // exist get the same answer: type -1 with count and size 0.
    const Case cases[] = {{"N", 0, 1, 8}, {"S", 3, 1, 9}, {"UNDEFINED", -1, 0, 0}, {name33.c_str(), -1, 0, 0}};
    for (const Case &c : cases) {
        // Starting both at 9, a value no case expects, proves that they are written for undefined
        // names too.
        int type = 9, count = 9;
        EXPECT_EQ(cVelGetVectInfo(c.name, &type, &count), c.size) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    double number = 0;
    int kind = 0;
    char text[33];
    std::memset(text, ' ', 32);
    // The byte after the 32 that the host may fill. It ends the string when LONG, cut from 40
    // characters to 32, takes up all of them.
    text[32] = '\0';
    ASSERT_EQ(cVelGetValue("PARM,S,VALUE", &number, text, &kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(text, "hello");
    // A 32-character text fills the buffer without a NUL of its own.
    std::memset(text, ' ', 32);
    ASSERT_EQ(cVelGetValue("PARM,LONG,VALUE", &number, text, &kind), 0);
    EXPECT_EQ(std::string(text), std::string(32, 'x'));
    ASSERT_EQ(cVelGetValue("parm,n,value", &number, text, &kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(cVelGetValue("PARM,UNDEFINED,VALUE", &number, text, &kind), 3);
    ASSERT_EQ(cVelSendCommand("N ="), 0);
    EXPECT_EQ(host->parameters.find("N"), nullptr);
    EXPECT_EQ(cVelSendCommand("N ="), 0);   // deleting what is not there is quiet
}

TEST_F(Interpreter, LimitsNamesToThirtyTwoCharacters)
{
    std::string name32(32, 'B'), name33(33, 'B');
    EXPECT_EQ(cVelSendCommand((name32 + " = 1").c_str()), 0);
    EXPECT_EQ(cVelSendCommand((name33 + " = 1").c_str()), 3);
    EXPECT_EQ(cVelSendCommand(("*dim," + name33 + ",,2").c_str()), 3);
    // The name of a built-in function cannot become a parameter.
    EXPECT_EQ(cVelSendCommand("SQRT = 1"), 3);
    // Only the 32-character name was stored; the three refused lines added nothing.
    EXPECT_EQ(host->parameters.all().size(), 1u);
}

struct StatusCase {
    const char *line;
    int status;
    const char *printed;   // expected somewhere in the output, or ""
};

TEST_F(Interpreter, ReturnsEachCommandsStatus)
{
    // The cases share one host and run in order: FINISH can report leaving PREP7 only because the
    // line before entered it. A text with several lines runs them all and returns the worst
    // status, here 2 from its second line. Where the expected text is empty the search always
    // succeeds, so those cases check the status alone.
    const StatusCase cases[] = {
        {"/prep7", 0, " Entering PREP7.\n"},
        {"  FINISH", 0, " Leaving PREP7: back at the BEGIN level.\n"},
        {"! a comment", 0, ""},
        {")/aux15", 0, " Entering AUX15.\n"},
        {"", 0, ""},
        {"frobnicate,1,2", 2, " *** WARNING ***\nFROBNICATE is not a recognized command; the line is ignored.\n"},
        {"*dim,X,BAD,1", 3, " *** ERROR ***\n*DIM: the type BAD is not ARRAY, CHAR or TABLE.\n"},
        {"A = 1 ! trailing comment", 0, " PARAMETER A = 1\n"},
        {"/com,keeps ! and 'quotes'", 0, "keeps ! and 'quotes'\n"},
        {"/prep7\nfrobnicate\n", 2, " Entering PREP7.\n"},
        {"~nothing,1", 2, "~NOTHING is not a recognized command"},
    };
    for (const StatusCase &c : cases) {
        EXPECT_EQ(cVelSendCommand(c.line), c.status) << c.line;
        std::string printed = output();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << c.line << "\n" << printed;
    }
}

TEST_F(Interpreter, PrintsMessagesWithTheirLevelMarks)
{
    cVel_printf("open line");
    velerrc(1, "a note");
    velerrc(2, "a warning\n");
    cVelSendErrorMessage(3, "an error");
    velerrc(4, "fatal");
    velerrc(0, "plain");
    // A mark starts on a fresh line, so the open line is closed first. A newline is added only
    // where the message lacks one, which is why the warning, sent with its own, leaves no blank
    // line. Level 0 prints no mark.
    EXPECT_EQ(output(), "open line\n"
                        " *** NOTE ***\na note\n"
                        " *** WARNING ***\na warning\n"
                        " *** ERROR ***\nan error\n"
                        " *** FATAL ***\nfatal\n"
                        "plain\n");
}

// A plug-in's messages decide the status of the command that ran it.
TEST_F(Interpreter, RaisesACommandsStatusToItsWorstMessage)
{
    // The handler returns 0 in each case, so the statuses below come from the messages alone. The
    // failing case sends a bad command from inside, and its error reaches the outer command.
    host->setTildeHandler([](const std::string &line) {
        if (line.find("warn") != std::string::npos) velerrc(2, "careful");
        if (line.find("fail") != std::string::npos) cVelSendCommand("*dim,X,BAD");
        return 0;
    });
    EXPECT_EQ(cVelSendCommand("~plugin,quiet"), 0);
    EXPECT_EQ(cVelSendCommand("~plugin,warn"), 2);
    EXPECT_EQ(cVelSendCommand("~plugin,fail"), 3);
    // The worst level is counted afresh per command; the error before must not stick.
    EXPECT_EQ(cVelSendCommand("/prep7"), 0);
}

TEST_F(Interpreter, HandsTildeCommandsOverAsWritten)
{
    static std::vector<std::string> lines;
    lines.clear();
    host->setTildeHandler([](const std::string &line) {
        lines.push_back(line);
        return 0;
    });
    cVelSendCommand("  )~tcl,puts {a b}  ! not a comment  ");
    cVelSendCommand("~PROEIN ,bracket\r\n");
    // Leading blanks, the ")" and the line end are removed. The rest stays, including trailing
    // blanks and text after "!", which could be part of a Tcl script.
    EXPECT_EQ(lines, (std::vector<std::string>{"~tcl,puts {a b}  ! not a comment  ", "~PROEIN ,bracket"}));
}

TEST_F(Interpreter, QuietensResponsesBetweenNoprAndGo)
{
    cVelSendCommand("/nopr");
    cVelSendCommand("A = 1");
    cVelSendCommand("/prep7");
    cVelSendCommand("frobnicate");
    cVelSendCommand("/com,still shown");
    cVelSendCommand("/go");
    cVelSendCommand("B = 2");
    // The silence covers the answers to A = 1 and /prep7, but neither warnings nor /com text.
    EXPECT_EQ(output(), " *** WARNING ***\nFROBNICATE is not a recognized command; the line is ignored.\n"
                        "still shown\n PARAMETER B = 2\n");
}

TEST_F(Interpreter, ReportsTheProcessorRoute)
{
    const std::pair<const char *, double> routes[] = {
        {"finish", 0}, {"/prep7", 17}, {"/aux15", 65}, {"/solu", 21}, {"/post1", 31}, {"/clear", 0}};
    for (const auto &route : routes) {
        cVelSendCommand(route.first);
        double number = -1;
        int kind = 0;
        char text[33];
        ASSERT_EQ(cVelGetValue("active,0,route", &number, text, &kind), 0);
        EXPECT_EQ(number, route.second) << route.first;
        // The abbreviated ROUT must give the same number through *get as the full word does
        // through cVelGetValue.
        cVelSendCommand("*get,R,ACTIVE,0,ROUT");
        EXPECT_EQ(host->parameters.find("R")->numbers[0], route.second);
    }
}

TEST_F(Interpreter, ClearsParametersAndRaisesTheClearEvent)
{
    static int cleared;
    cleared = 0;
    cVelSendCommand("A = 1");
    cVelSetKey(2, 1);
    cVelSetKey(102, 1);
    cVelSetProc(102, [] { return ++cleared; });
    EXPECT_EQ(cVelSendCommand("/clear"), 0);
    EXPECT_TRUE(host->parameters.all().empty());
    EXPECT_EQ(cleared, 1);
    // A null callback takes the registration away, so the second /clear leaves the count at 1.
    cVelSetProc(102, nullptr);
    cVelSendCommand("/clear");
    EXPECT_EQ(cleared, 1);
}

TEST_F(Interpreter, ServicesEventsOnlyWhileAnInterpreterIsLive)
{
    static int serviced;
    serviced = 0;
    EXPECT_FALSE(host->serviceEvents());
    cVelSetProc(1, [] { return ++serviced; });
    EXPECT_FALSE(host->serviceEvents());
    cVelSetKey(101, 1);
    EXPECT_TRUE(host->serviceEvents());
    cVelSetKey(101, 0);
    EXPECT_FALSE(host->serviceEvents());
    // One call in four attempts: the callback runs only when it is registered and key 101 is set.
    EXPECT_EQ(serviced, 1);
}

TEST_F(Interpreter, ReadsGraphicsKeySevenFromTheGuiOption)
{
    int key = 7;
    EXPECT_EQ(GRINQR(&key), 0);
    // Key 7 starts from the gui option, but /menu and GRINFO can change it afterwards.
    start({.gui = true, .batch = false, .journalPath = {}});
    EXPECT_EQ(GRINQR(&key), 1);
    cVelSendCommand("/menu,off");
    EXPECT_EQ(GRINQR(&key), 0);
    int value = 1;
    GRINFO(&key, &value);
    EXPECT_EQ(GRINQR(&key), 1);
    cVelSendCommand("*inqr,UI,14,1");
    cVelSendCommand("*inqr,WP,0,7");
    int ui = 14, wp = 0;
    EXPECT_EQ(UIINQR(&ui), 1);
    EXPECT_EQ(WPINQR(&wp), 7);
}

} // namespace

namespace {

class HostCallbacks : public SimFixture {};

int evaluated(void *argument)
{
    auto *request = static_cast<EvalRequest *>(argument);
    std::string script = request->script;
    std::string result = script == "fail" ? "boom" : "ran " + script;
    // The room in the buffer is read from its filler, so the caller must pass it filled with
    // characters up to a closing NUL. A longer result is cut there, while resultLength still
    // reports the full length.
    size_t capacity = std::strlen(request->resultBuffer);
    std::strncpy(request->resultBuffer, result.c_str(), capacity);
    request->resultLength = static_cast<int32_t>(result.size());
    return script == "fail" ? 1 : 0;
}

TEST_F(HostCallbacks, EvaluatesScriptsThroughTheRegisteredCallback)
{
    EXPECT_EQ(cVelSendCommand("*eval,set x 1"), 2);
    EXPECT_NE(output().find("no script interpreter is registered"), std::string::npos);
    cVelSetProc2(2, evaluated);
    // The comma inside the braces must reach the script; splitting the line into fields would lose
    // it.
    EXPECT_EQ(cVelSendCommand("*eval,set a {1,2}"), 0);
    EXPECT_EQ(output(), " EVAL: ran set a {1,2}\n");
    EXPECT_EQ(cVelSendCommand("*eval,fail"), 2);
    EXPECT_EQ(output(), " *** WARNING ***\n*EVAL: the script failed (code 1): boom\n");
}

TEST_F(HostCallbacks, RaisesAnyEventOnlyOnceAtATime)
{
    static int raised;
    raised = 0;
    cVelSetKey(4, 1);
    cVelSetKey(104, 1);
    // The handler raises its own event again. Without the guard this would recurse without end;
    // with it, the count stays at 1.
    cVelSetProc(104, [] {
        ++raised;
        return cVelSendCommand("*event,4");   // raising it again from inside is dropped
    });
    EXPECT_EQ(cVelSendCommand("*event,4"), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(cVelSendCommand("*event,1e12"), 3);
}

} // namespace
