// compiler_test.cpp --
//
//	compiler::compile and compiler::getBytecodeExtension: options,
//	output names, errors, what the written file contains, and files
//	whose guard asks for another loader.

#include <sys/stat.h>

#include "image_text.h"
#include "tclpro.h"
#include "tclpro_fixture.h"

namespace {

using namespace tbc_test;

using Compiler = TclProTest;

// Compiles small scripts in a scratch directory, checks the text of the files written, then
// sources them in the same interpreter to see that they behave like their source. Errors and
// values both come back through the interpreter's result, so each result() must be read before the
// next eval replaces it. The refusal cases share one parameterized test, which also checks that a
// failed compile leaves no output file.
TEST_F(Compiler, WritesGuardSignatureAndImage)
{
    ScratchDir dir;
    dir.write("a.tcl", "set x 5\nproc twice {v} { return [expr {2 * $v}] }\n");
    ASSERT_EQ(eval("compiler::compile -preamble {set ::pre 1} {" + dir.path("a.tcl") + "}"), TCL_OK) << result();
    EXPECT_EQ(result(), "");
    std::string text = dir.read("a.tbc");
    EXPECT_EQ(text.rfind("set ::pre 1\nif {[catch {package require tbcload 1.7} err] == 1} {\n", 0), 0u) << text;
    EXPECT_NE(text.find("tbcload::bceval {\nTclPro ByteCode 2 0 1.7 8.6\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    EXPECT_EQ(text.find("2 * $v"), std::string::npos) << "procedure bodies are precompiled";
    ASSERT_EQ(eval("source {" + dir.path("a.tbc") + "}; list $::pre $x [twice 21]"), TCL_OK) << result();
    EXPECT_EQ(result(), "1 5 42");
    EXPECT_EQ(eval("compiler::getBytecodeExtension"), TCL_OK);
    EXPECT_EQ(result(), ".tbc");
}

TEST_F(Compiler, DefaultOutputNamesAndPermissions)
{
    // Only the last extension gives way to .tbc, so b.script.tcl becomes b.script.tbc, while a
    // name without an extension gets .tbc appended.
    ScratchDir dir;
    dir.write("noext", "set y 1\n");
    dir.write("b.script.tcl", "set y 2\n");
#ifndef _WIN32
    ::chmod(dir.path("b.script.tcl").c_str(), 0750);
#endif
    ASSERT_EQ(eval("compiler::compile {" + dir.path("noext") + "}"), TCL_OK) << result();
    ASSERT_EQ(eval("compiler::compile {" + dir.path("b.script.tcl") + "}"), TCL_OK) << result();
    EXPECT_FALSE(dir.read("noext.tbc").empty());
#ifndef _WIN32
    // Windows has no permission bits to copy.
    struct stat st;
    // The mask 0777 drops the file type bits. Mode 0750 has execute bits, which a newly created
    // file does not normally get, so a match shows that the mode was copied from the source.
    ASSERT_EQ(::stat(dir.path("b.script.tbc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
#endif
    // Compiling a file over itself replaces it with its compiled form.
    ASSERT_EQ(eval("compiler::compile {" + dir.path("noext") + "} {" + dir.path("noext") + "}"), TCL_OK);
    // The compile itself does not run the script; y gets its value here, from a compiled file that
    // has no .tbc extension.
    ASSERT_EQ(eval("source {" + dir.path("noext") + "}; set y"), TCL_OK) << result();
    EXPECT_EQ(result(), "1");
}

// DIR in args and message stands for the scratch directory, whose path is known only when the test
// runs. The name becomes part of the test's name, so it must consist of letters, digits or
// underscores.
struct CompileError {
    const char *name;
    std::string source; // written to in.tcl unless empty
    std::string args;
    std::string message;
};

void PrintTo(const CompileError &error, std::ostream *out)
{
    *out << error.name;
}

class CompilerRefuses : public TclProTest, public testing::WithParamInterface<CompileError> {};

TEST_P(CompilerRefuses, Input)
{
    ScratchDir dir;
    if (!GetParam().source.empty()) dir.write("in.tcl", GetParam().source);
    std::string args = GetParam().args;
    // Each round searches from the front again, so the loop ends only if the scratch path does not
    // itself contain DIR.
    for (std::size_t at; (at = args.find("DIR")) != std::string::npos;) args.replace(at, 3, dir.path(""));
    ASSERT_EQ(eval("compiler::compile " + args), TCL_ERROR);
    // Messages name files in the system's own form.
    std::string message = GetParam().message;
    for (std::size_t at; (at = message.find("DIR")) != std::string::npos;) {
        // The file name runs from behind DIR to the closing quote: "DIRnodir/out.tbc" gives
        // nodir/out.tbc. The quote itself stays in the message.
        std::size_t end = message.find('"', at);
        std::string name = message.substr(at + 3, end - at - 3);
        // The compile error is kept aside because the file nativename call below overwrites the
        // interpreter's result; it is put back at the end of the round for the comparison after
        // the loop.
        std::string got = result();
        ASSERT_EQ(eval("file nativename {" + dir.path(name) + "}"), TCL_OK);
        message.replace(at, end - at, result());
        Tcl_SetObjResult(interp, Tcl_NewStringObj(got.c_str(), -1));
    }
    EXPECT_EQ(result(), message);
    // The trailing star also catches names that continue after .tbc, and -nocomplain turns an
    // empty match into an empty result instead of an error.
    EXPECT_EQ(eval("glob -nocomplain -directory {" + dir.path("") + "} *.tbc*"), TCL_OK);
    EXPECT_EQ(result(), "") << "no output is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompilerRefuses,
    testing::Values(
        CompileError{"NoArguments", "", "",
                     "wrong # args: should be \"compiler::compile ?-preamble value? inputFileName "
                     "?outputFileName?\""},
        CompileError{"PreambleWithoutValue", "", "-preamble", "missing value for the -preamble flag"},
        CompileError{"MissingInput", "", "DIRnonexist.tcl",
                     "couldn't read file \"DIRnonexist.tcl\": no such file or directory"},
        CompileError{"TooManyFields", "proc a {{x 1 2}} {}\n", "DIRin.tcl",
                     "compilation of procedure \"a\" failed: too many fields in argument specifier \"x 1 2\""},
        CompileError{"ArrayElementParameter", "proc b {x(1)} {}\n", "DIRin.tcl",
                     "compilation of procedure \"b\" failed: formal parameter \"x(1)\" is an array element"},
        CompileError{"UnwritableOutput", "set a 1\n", "DIRin.tcl DIRnodir/out.tbc",
                     "couldn't create output file \"DIRnodir/out.tbc\": no such file or directory"}),
    [](const testing::TestParamInfo<CompileError> &info) { return std::string(info.param.name); });

TEST_F(Compiler, SyntaxErrorsFailWhenTheFileRuns)
{
    ScratchDir dir;
    dir.write("bad.tcl", "set a {\n");
    // An unbalanced brace does not stop the compile. The error is carried into the compiled file
    // and raised when that file is sourced.
    ASSERT_EQ(eval("compiler::compile {" + dir.path("bad.tcl") + "}"), TCL_OK) << result();
    EXPECT_EQ(eval("source {" + dir.path("bad.tbc") + "}"), TCL_ERROR);
    EXPECT_EQ(result(), "missing close-brace");
}

TEST_F(Compiler, FileForTheOtherLoaderLineGivesItsGuardsMessage)
{
    ScratchDir dir;
    TestBlock block;
    // Push literal 0, then done: the block returns its only literal.
    block.code = {0x01, 0x00, 0x00};
    block.literals = {stringLiteral("from format 3")};
    block.maxStackDepth = 1;
    std::string image = imageText("TclPro ByteCode 3 2.0a0 8.6", block);
    dir.write("new.tbc", fileText("2.0", image));
    // The guard asks for tbcload 2.0 while the loader provides 1.7, so it returns its error before
    // tbcload::bceval is reached.
    EXPECT_EQ(eval("source {" + dir.path("new.tbc") + "}"), TCL_ERROR);
    EXPECT_EQ(result(), dir.path("new.tbc") +
                            ": The TclPro ByteCode Loader is not available or does not support the correct "
                            "version -- version conflict for package \"tbcload\": have 1.7, need 2.0");
    // Without the guard the same image runs, so the failure above came from the version request
    // and not from the format 3 signature.
    ASSERT_EQ(bceval(image), TCL_OK) << result();
    EXPECT_EQ(result(), "from format 3");
}

TEST_F(Compiler, CountsWhatItPrecompiled)
{
    ScratchDir dir;
    // The third proc has a variable for its name, so it is not among the two counted and is
    // created by an ordinary proc call at run time. p1 and p2 have the same body text, which
    // accounts for the one unshared body.
    dir.write("c.tcl", "proc p1 {} {return 5}\nproc p2 {} {return 5}\nset nm x\nproc $nm {} {}\n");
    ASSERT_EQ(eval("compiler::compile {" + dir.path("c.tcl") + "}"), TCL_OK) << result();
    CompilerContext *context = CompilerGetContext(interp);
    EXPECT_EQ(context->procsSeen, 2);
    EXPECT_EQ(context->bodiesCompiled, 2);
    EXPECT_EQ(context->bodiesUnshared, 1);
    ASSERT_EQ(eval("source {" + dir.path("c.tbc") + "}; list [p1] [p2] [info procs x]"), TCL_OK) << result();
    EXPECT_EQ(result(), "5 5 x");
}

} // namespace
