// old_formats_test.cpp --
//
//	Files of the TclPro era, written by hand as the compilers of Tcl 8.3
//	and 8.4 wrote them: format-1 and format-2 signatures, the old
//	foreach (aux item F, opcodes 67 and 68), the built-in math functions
//	called by number (opcode 62), 8.4 local variable flags, and `done`
//	as return. They load and run on Tcl 8.6.

#include "image_text.h"
#include "tclpro_fixture.h"

namespace {

using namespace tbc_test;

// Local variable flags as the 8.4 compiler wrote them.
const int kArgumentFlags = 257;  // argument scalar
const int kLocalFlags = 9;       // undefined scalar
const int kTemporaryFlags = 521; // temporary undefined scalar

// procF --
//   f {x}: double($x) / 2 through callBuiltinFunc1 20.
std::string procF()
{
    TestBlock b;
    b.code = {0x0a, 0x00, 0x3e, 20, 0x01, 0x00, 0x38, 0x00};
    b.literals = {stringLiteral("2")};
    b.maxStackDepth = 2;
    return procLiteral(b, 1, {{"x", kArgumentFlags, ""}});
}

// procG --
//   g {l}: set r ""; foreach x $l { append r $x }; return $r, with the old
//   foreach: value list in temporary 2, loop counter in temporary 3.
std::string procG()
{
    TestBlock b;
    b.code = {0x01, 0x00, 0x11, 0x01, 0x03,             // 0: set r ""
              0x0a, 0x00, 0x11, 0x02, 0x03,             // 5: list into temporary 2
              0x43, 0x00, 0x00, 0x00, 0x00,             // 10: foreach_start4 0
              0x44, 0x00, 0x00, 0x00, 0x00,             // 15: foreach_step4 0
              0x26, 0x09,                               // 20: jumpFalse1 +9
              0x0a, 0x04, 0x52, 0x01, 0x03,             // 22: append r $x
              0x22, 0xf4,                               // 27: jump1 -12
              0x01, 0x00, 0x03,                         // 29: the loop's result
              0x0a, 0x01, 0x00};                        // 32: return $r
    b.commandStarts = {0, 5, 22, 32};
    b.commandLengths = {5, 27, 5, 3};
    b.literals = {stringLiteral("")};
    b.ranges = {"L 1 22 5 29 15 -1"};
    b.aux = {"F\n1 2 3\n1\n4\n"};
    b.maxExceptDepth = 1;
    b.maxStackDepth = 1;
    return procLiteral(b, 1,
                       {{"l", kArgumentFlags, ""},
                        {"r", kLocalFlags, ""},
                        {"", kTemporaryFlags, ""},
                        {"", kTemporaryFlags, ""},
                        {"x", kLocalFlags, ""}});
}

// procH --
//   h {}: int(7.9) + abs(-3) + pow(2, 3).
std::string procH()
{
    TestBlock b;
    b.code = {0x01, 0x00, 0x3e, 21, 0x01, 0x01, 0x3e, 19, 0x35,
              0x01, 0x02, 0x01, 0x03, 0x3e, 13, 0x35, 0x00};
    b.literals = {stringLiteral("7.9"), stringLiteral("-3"), stringLiteral("2"), stringLiteral("3")};
    b.maxStackDepth = 3;
    return procLiteral(b, 0, {});
}

// defineProcs --
//   The top level: tbcload::bcproc for f, g and h.
TestBlock defineProcs()
{
    TestBlock b;
    for (int k = 0; k < 3; ++k) {
        unsigned char base = static_cast<unsigned char>(1 + 3 * k);
        b.code.insert(b.code.end(), {0x01, 0x00, 0x01, base, 0x01, static_cast<unsigned char>(base + 1), 0x01,
                                     static_cast<unsigned char>(base + 2), 0x06, 0x04, 0x03});
    }
    b.code.insert(b.code.end(), {0x01, 0x08, 0x00});
    b.literals = {stringLiteral("tbcload::bcproc"), stringLiteral("f"), stringLiteral("x"), procF(),
                  stringLiteral("g"), stringLiteral("l"), procG(),
                  stringLiteral("h"), stringLiteral(""), procH()};
    b.maxStackDepth = 4;
    return b;
}

using OldFormats = TclProTest;

TEST_F(OldFormats, Tcl84ProcsWithOldForeachAndBuiltinFunctionsRun)
{
    ASSERT_EQ(bceval(imageText("TclPro ByteCode 2 0 1.7 8.4", defineProcs())), TCL_OK) << result();
    ASSERT_EQ(eval("list [f 5] [g {a b c}] [g {}] [h] [info args g]"), TCL_OK) << result();
    EXPECT_EQ(result(), "2.5 abc {} 18.0 l");
    // Old math function calls go through ::tcl::mathfunc, as in Tcl 8.5+.
    ASSERT_EQ(eval("proc ::tcl::mathfunc::double {x} {return redefined}"), TCL_OK);
    EXPECT_EQ(eval("f 5"), TCL_ERROR);
    EXPECT_EQ(result(), "can't use non-numeric string as operand of \"/\"");
}

TEST_F(OldFormats, Tcl83FileWithItsGuardLoads)
{
    ScratchDir dir;
    TestBlock body;
    body.code = {0x0a, 0x00, 0x0a, 0x01, 0x37, 0x00};
    body.maxStackDepth = 2;
    TestBlock top;
    top.code = {0x01, 0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x06, 0x04, 0x03, 0x01, 0x04, 0x00};
    top.literals = {stringLiteral("tbcload::bcproc"), stringLiteral("k"), stringLiteral("a b"),
                    procLiteral(body, 2, {{"a", kArgumentFlags, ""}, {"b", kArgumentFlags, ""}}),
                    stringLiteral("loaded")};
    top.maxStackDepth = 4;
    dir.write("old.tbc", "if {[catch {package require tbcload 1.3} err] == 1} {\n"
                         "    error \"The TclPro ByteCode Loader is not available or does not support the "
                         "correct version\"\n}\ntbcload::bceval {" +
                             imageText("TclPro ByteCode 1 0 1.3 8.3", top) + "}\n");
    ASSERT_EQ(eval("list [source {" + dir.path("old.tbc") + "}] [k 6 7]"), TCL_OK) << result();
    EXPECT_EQ(result(), "loaded 42");
}

TEST_F(OldFormats, OldForeachStepWithoutItsStartIsRefused)
{
    // g with its foreach_start4 jumped over: the step would read a loop
    // counter that was never set.
    TestBlock b = defineProcs();
    TestBlock body;
    body.code = {0x01, 0x00, 0x11, 0x01, 0x03, 0x0a, 0x00, 0x11, 0x02, 0x03,
                 0x22, 0x05, 0x00, 0x00, 0x00,  // jump1 over where foreach_start4 was
                 0x44, 0x00, 0x00, 0x00, 0x00, 0x26, 0x09, 0x0a, 0x04, 0x52, 0x01, 0x03, 0x22, 0xf4,
                 0x01, 0x00, 0x03, 0x0a, 0x01, 0x00};
    body.literals = {stringLiteral("")};
    body.ranges = {"L 1 22 5 29 15 -1"};
    body.aux = {"F\n1 2 3\n1\n4\n"};
    body.maxExceptDepth = 1;
    body.maxStackDepth = 1;
    b.literals[6] = procLiteral(body, 1,
                                {{"l", kArgumentFlags, ""},
                                 {"r", kLocalFlags, ""},
                                 {"", kTemporaryFlags, ""},
                                 {"", kTemporaryFlags, ""},
                                 {"x", kLocalFlags, ""}});
    ASSERT_EQ(bceval(imageText("TclPro ByteCode 2 0 1.7 8.4", b)), TCL_ERROR);
    EXPECT_NE(result().find("foreach_step4 before foreach_start4"), std::string::npos) << result();
}

} // namespace
