// Tests of vel_getfilter and vel_getdata.

#include "tcl_fixture.h"

#include <vector>

namespace {

using FilterDataTest = TclCommandsTest;

// The fake host's filter entry holds a status and a count. Status 0 means success, so the count 3
// becomes the result. The recorded call lists the string before the type, the reverse of the order
// in the script.
TEST_F(FilterDataTest, GetFilterAnswersTheCount)
{
    host.filters["STRUCT&!FLUID"] = {0, 3};
    EXPECT_EQ(eval("vel_getfilter 1 STRUCT&!FLUID"), TCL_OK);
    EXPECT_EQ(result(), "3");
    EXPECT_EQ(host.callsTo("cVelGetFilter"), std::vector<std::string>{"STRUCT&!FLUID,1"});
}

TEST_F(FilterDataTest, GetFilterTakes256CharactersAndPassesOn255)
{
    // A string of exactly 256 characters passes the length check, but the host receives only its
    // first 255. One character more is refused outright.
    EXPECT_EQ(eval("vel_getfilter 0 [string repeat f 256]"), TCL_OK);
    EXPECT_EQ(host.callsTo("cVelGetFilter"), std::vector<std::string>{std::string(255, 'f') + ",0"});

    // Clearing the recorder here lets the empty check at the end cover the refused call alone.
    host.clear();
    EXPECT_EQ(eval("vel_getfilter 0 [string repeat f 257]"), TCL_ERROR);
    EXPECT_EQ(result(), "exceeded 256 characters in vel_getfilter call");
    EXPECT_EQ(errorCode(), "VELKOR ERROR {exceeded 256 characters in vel_getfilter call}");
    // The text added to errorInfo is shorter than the result and does not name the command, so the
    // two are checked separately.
    EXPECT_EQ(errorInfoStart(), "exceeded 256 characters");
    EXPECT_TRUE(host.calls.empty());
}

struct StatusCase {
    int status;
    const char *result;
    const char *errorCode;
    const char *info;
};

TEST_F(FilterDataTest, GetFilterMapsTheHostsFailures)
{
    // Status 2 is the one failure with a message of its own. Statuses 1 and 3, on either side of
    // it, share the unknown error.
    const StatusCase cases[] = {
        {2, "exceeded 3 levels of parends in vel_getfilter call",
         "VELKOR ERROR {exceeded 3 levels of parends in vel_getfilter call}", "exceeded 3 levels of parends"},
        {1, "unknown error in vel_getfilter call", "VELKOR UNKNOWN {unknown error in vel_getfilter call}",
         "unknown error occurred"},
        {3, "unknown error in vel_getfilter call", "VELKOR UNKNOWN {unknown error in vel_getfilter call}",
         "unknown error occurred"},
    };
    for (const StatusCase &c : cases) {
        host.filters["((((A))))"] = {c.status, 0};
        EXPECT_EQ(eval("vel_getfilter 0 ((((A))))"), TCL_ERROR) << c.status;
        EXPECT_EQ(result(), c.result);
        EXPECT_EQ(errorCode(), c.errorCode);
        EXPECT_EQ(errorInfoStart(), c.info);
    }
}

TEST_F(FilterDataTest, GetFilterRefusesBadArguments)
{
    const char *usage = "wrong # args: should be \"vel_getfilter filterType filterString\"";
    for (const char *script : {"vel_getfilter 1", "vel_getfilter 1 A B"}) {
        EXPECT_EQ(eval(script), TCL_ERROR) << script;
        EXPECT_EQ(result(), usage);
        // The expected code is a list of four elements, because the usage text is split after
        // filterType. The second part ends in a quote, which is why a backslash appears in the
        // list form. The first element is TK, not TCL.
        EXPECT_EQ(errorCode(), "TK ERROR {wrong # args: should be \"vel_getfilter filterType } filterString\\\"");
    }
    // A type that is not an integer gets Tcl's own conversion message, and the host is still not
    // called.
    EXPECT_EQ(eval("vel_getfilter x A"), TCL_ERROR);
    EXPECT_EQ(result(), "expected integer but got \"x\"");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(FilterDataTest, GetDataAnswersTheWorkingPlaneInquiry)
{
    host.wpInquiries[0] = 12;
    EXPECT_EQ(eval("vel_getdata 0"), TCL_OK);
    EXPECT_EQ(result(), "12");
    EXPECT_EQ(host.callsTo("WPINQR"), std::vector<std::string>{"0"});

    // Both refusals below, the number 3 and the word, must happen before WPINQR is reached, so the
    // call record has to be empty after the pair.
    host.clear();
    EXPECT_EQ(eval("vel_getdata 3"), TCL_ERROR);
    EXPECT_EQ(result(), "unknown error in vel_getdata call");
    EXPECT_EQ(errorCode(), "VELKOR UNKNOWN {unknown error in vel_getdata call}");
    EXPECT_EQ(errorInfoStart(), "unknown error occurred");
    EXPECT_EQ(eval("vel_getdata zero"), TCL_ERROR);
    EXPECT_EQ(result(), "expected integer but got \"zero\"");
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
