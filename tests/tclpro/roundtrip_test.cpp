// roundtrip_test.cpp --
//
//	Every script of the corpus gives the same result, output, error code
//	and error message compiled and loaded as it gives sourced; repeated
//	loads keep the procedures they define working.

#include <algorithm>
#include <filesystem>

#include "tclpro.h"
#include "tclpro_fixture.h"

namespace {

using namespace tbc_test;

// runIn --
//   Sources `file` in a fresh interpreter with `puts` collecting its output;
//   what the script did, as one list.
std::string runIn(const std::string &file)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_Init(interp);
    Tbcload_Init(interp);
    Tcl_Obj *path = Tcl_NewStringObj(file.c_str(), -1);
    Tcl_IncrRefCount(path);
    Tcl_SetVar2Ex(interp, "file", nullptr, path, TCL_GLOBAL_ONLY);
    Tcl_DecrRefCount(path);
    // The replacement puts records only its last argument, so a channel or -nonewline does not
    // enter the comparison. Of the error information only the first line is kept, since the lines
    // after it trace the call and may differ between the two files. A script that succeeds has no
    // -errorcode, hence the empty default in option.
    const char *script =
        "set ::printed {}\n"
        "rename puts ::realPuts\n"
        "proc puts {args} { lappend ::printed [lindex $args end] }\n"
        "set code [catch {uplevel #0 [list source $::file]} result opts]\n"
        "proc option {opts key} { expr {[dict exists $opts $key] ? [dict get $opts $key] : {}} }\n"
        "list $code $result $::printed [option $opts -errorcode] "
        "[lindex [split [option $opts -errorinfo] \\n] 0]";
    Tcl_Eval(interp, script);
    // Copied before the interpreter that owns the string is deleted.
    std::string what = Tcl_GetStringResult(interp);
    Tcl_DeleteInterp(interp);
    return what;
}

class Corpus : public TclProTest, public testing::WithParamInterface<std::string> {};

TEST_P(Corpus, SameResultsCompiledAsSourced)
{
    ScratchDir dir;
    std::string source = std::string(TCLPRO_CORPUS) + "/" + GetParam() + ".tcl";
    std::string compiled = dir.path(GetParam() + ".tbc");
    ASSERT_EQ(eval("compiler::compile {" + source + "} {" + compiled + "}"), TCL_OK) << result();
    std::string expected = runIn(source);
    EXPECT_EQ(runIn(compiled), expected);
    // The list begins with the catch code, so "0 " at position 0 means the script ran through.
    // Without this check two runs that fail alike would pass; only the script named errors may
    // fail.
    EXPECT_EQ(expected.rfind("0 ", 0) == 0 || GetParam() == "errors", true) << expected;
}

std::vector<std::string> corpusNames()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(TCLPRO_CORPUS)) {
        if (entry.path().extension() == ".tcl") names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The file stem becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, Corpus, testing::ValuesIn(corpusNames()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

using RepeatedLoads = TclProTest;

TEST_F(RepeatedLoads, KeepTheProceduresIntact)
{
    ScratchDir dir;
    std::string source = std::string(TCLPRO_CORPUS) + "/procs.tcl";
    ASSERT_EQ(eval("compiler::compile {" + source + "} {" + dir.path("procs.tbc") + "}"), TCL_OK) << result();
    ASSERT_EQ(eval("proc puts {args} {}"), TCL_OK);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(eval("source {" + dir.path("procs.tbc") + "}"), TCL_OK) << result();
        ASSERT_EQ(eval("list [fact 6] [greet x] [info body fact]"), TCL_OK) << result();
        // 6! is 720 and the greeting is braced for its blank: 4 + 10 + 1 + 3 characters make the
        // 18 compared. The last three show that the body of fact still reads as text starting with
        // a comment.
        ASSERT_EQ(result().substr(0, 18), "720 {Hello, x} {# ") << i;
    }
}

} // namespace
