// image_test.cpp --
//
//	The loader against hand-made images: a good one runs, and every
//	kind of defect, corruption or hostile code is refused with an error
//	that says what and where, before any of it runs.

#include <functional>

#include "image_text.h"
#include "tclpro_fixture.h"

namespace {

using namespace tbc_test;

// Feeds hand-assembled images to tbcload::bceval. A few good ones must run and give a known
// result; the table of bad ones must fail with a message that names the defect. Bad images come
// from two sources: replaced() edits the text of a good image to spoil its signature, counts or
// encoding, and codeBlock() assembles well-formed text around faulty instructions. Each bad image
// is built when its test calls the table entry's function, and then goes through one shared test.
const std::string kSig86 = "TclPro ByteCode 2 0 1.7 8.6";

// setAndReturn --
//   `set a 1; return $a` as Tcl 8.6 compiles it.
TestBlock setAndReturn()
{
    TestBlock b;
    b.code = {0x01, 0x00, 0x01, 0x01, 0x17, 0x03, 0x01, 0x00, 0x10, 0x01, 0x02,
              0x62, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00};
    // Command one covers pc 0 to 4 and command two pc 6 to 19. The pop at 5 and the done at 20
    // belong to neither.
    b.commandStarts = {0, 6};
    b.commandLengths = {5, 14};
    b.literals = {stringLiteral("a"), stringLiteral("1"), stringLiteral("")};
    // Two operands are the most this code holds at once, first the name and the value for the
    // store, later the value and the return options.
    b.maxStackDepth = 2;
    return b;
}

// codeBlock --
//   A block of the given code and string literals, one command.
TestBlock codeBlock(std::vector<unsigned char> code, std::vector<std::string> literals = {"a"}, int depth = 4)
{
    TestBlock b;
    b.code = std::move(code);
    for (const std::string &text : literals) b.literals.push_back(stringLiteral(text));
    b.maxStackDepth = depth;
    return b;
}

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    // Only the first match changes. If nothing matches, the good image comes back unchanged, runs,
    // and makes the refusal test fail, so an edit that no longer fits the text is noticed.
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

using TclProImage = TclProTest;

TEST_F(TclProImage, GoodImageRuns)
{
    ASSERT_EQ(bceval(imageText(kSig86, setAndReturn())), TCL_OK) << result();
    EXPECT_EQ(result(), "1");
    EXPECT_EQ(var("a"), "1");
}

TEST_F(TclProImage, EmptyImageDoesNothing)
{
    // An empty argument is accepted as an image with nothing to do; a missing argument is a usage
    // error.
    ASSERT_EQ(bceval(""), TCL_OK);
    EXPECT_EQ(result(), "");
    EXPECT_EQ(eval("tbcload::bceval"), TCL_ERROR);
    EXPECT_EQ(result(), "wrong # args: should be \"tbcload::bceval bytestream\"");
}

TEST_F(TclProImage, DeepStackBeyondTheDeclaredDepthRuns)
{
    std::vector<unsigned char> code;
    // 300 pushes of one literal reach depth 300 against a declared depth of 1, so the declared
    // number alone cannot size the stack. The done then returns the topmost "a".
    for (int i = 0; i < 300; ++i) code.insert(code.end(), {0x01, 0x00});
    code.push_back(0x00);
    ASSERT_EQ(bceval(imageText(kSig86, codeBlock(code, {"a"}, 1))), TCL_OK) << result();
    EXPECT_EQ(result(), "a");
}

// lmapImage --
//   The top level `tbcload::bcproc lm l BODY` with lmap's code as BODY,
//   collecting into what `collector` pushes (5 bytes).
std::string lmapImage(std::vector<unsigned char> collector)
{
    TestBlock body;
    // The collector must be exactly 5 bytes long, as the range and the jump distance below hold
    // fixed positions: the loop body starts at pc 12, the step is at 15, the end at 16.
    body.code = collector;
    body.code.insert(body.code.end(), {0x0a, 0x00,                   // the list
                                       0xa6, 0x00, 0x00, 0x00, 0x00, // foreach_start 0
                                       0x0a, 0x01,                   // $x
                                       0xa9, 0xa7, 0xa8, 0x00});     // collect, step, end, done
    body.literals = {stringLiteral("")};
    // The loop covers 3 bytes from pc 12; break goes to 16 and continue to 15.
    body.ranges = {"L 0 12 3 16 15 -1"};
    // The -3 leads from the step at pc 15 back to the body at 12. The last 1 is the slot of x, the
    // loop variable.
    body.aux = {"f\n1 -3\n1\n1\n"};
    body.maxExceptDepth = 1;
    body.maxStackDepth = 5;
    // Four pushes and a call of four words. Running the image only defines lm; the caller must
    // still invoke it.
    TestBlock top = codeBlock({0x01, 0x00, 0x01, 0x01, 0x01, 0x02, 0x01, 0x03, 0x06, 0x04, 0x00},
                              {"tbcload::bcproc", "lm", "l"});
    top.literals.push_back(procLiteral(body, 1, {{"l", 256, ""}, {"x", 0, ""}}));
    return imageText(kSig86, top);
}

TEST_F(TclProImage, LmapCollectsIntoAFreshList)
{
    // The collector here builds an empty list with a count of 0, a fresh value the loop may append
    // to. The LmapCollectsIntoALiteral case pushes literal 0 instead and is refused.
    ASSERT_EQ(bceval(lmapImage({0x4f, 0x00, 0x00, 0x00, 0x00})), TCL_OK) << result();
    ASSERT_EQ(eval("lm {a b c}"), TCL_OK) << result();
    EXPECT_EQ(result(), "a b c");
}

// Holds a function rather than finished text, so building an image is part of the test that uses
// it.
struct BadImage {
    const char *name;
    std::function<std::string()> image;
    const char *message; // a part of the error message
};

void PrintTo(const BadImage &image, std::ostream *out)
{
    *out << image.name;
}

class TclProRefuses : public TclProTest, public testing::WithParamInterface<BadImage> {};

TEST_P(TclProRefuses, Image)
{
    ASSERT_EQ(bceval(GetParam().image()), TCL_ERROR);
    EXPECT_NE(result().find(GetParam().message), std::string::npos) << result();
    // An rfind from position 0 is a prefix test: the error code must start with the word TBCLOAD.
    EXPECT_EQ(var("errorCode").rfind("TBCLOAD ", 0), 0u) << var("errorCode");
    // The good image sets a in its first command, so an edited copy that was refused only part way
    // through running would leave a set.
    EXPECT_EQ(var("a"), "<unset>") << "nothing may run";
}

std::string goodImage()
{
    return imageText(kSig86, setAndReturn());
}

std::string nested(int depth)
{
    // Starts from one plain block and wraps it depth times. Each wrapper's only literal is the
    // block before it, so nested(20) holds 21 blocks.
    TestBlock b = codeBlock({0x01, 0x00, 0x00});
    for (int i = 0; i < depth; ++i) {
        TestBlock outer = codeBlock({0x01, 0x00, 0x00}, {});
        outer.literals.push_back("c\n" + blockText(b));
        b = outer;
    }
    return imageText(kSig86, b);
}

std::string catchWithoutBegin()
{
    TestBlock b = codeBlock({0x01, 0x00, 0x06, 0x01, 0x00}, {"set"});
    // The range covers pc 0 to 3 and has its handler at pc 4, the done, but the code holds no
    // beginCatch4 to go with it.
    b.ranges = {"C 0 0 4 -1 -1 4"};
    b.maxExceptDepth = 1;
    return imageText(kSig86, b);
}

std::string procBodyPushedAlone()
{
    TestBlock body = codeBlock({0x01, 0x00, 0x00}, {"r"}, 1);
    TestBlock b = codeBlock({0x01, 0x00, 0x00}, {});
    // The body itself is well formed; what is refused is pushing it as an ordinary value and
    // returning it.
    b.literals.push_back(procLiteral(body, 0, {}));
    return imageText(kSig86, b);
}

// Edits rely on the good image's text: its header starts "2 0 21 3", so "\n21\n" finds the count
// line of the code and "\n3\nx" the literal count, leaving the header as it was. Jumps count from
// their own pc: 0x7fffff00 from pc 0 gives 2147483392, and 3 lands on the operand of the push at
// pc 2. In PathsDisagree the jump from pc 2 reaches pc 6 with an empty stack, the path through pc
// 4 with one operand.
const BadImage kBadImages[] = {
    {"NoSignature", [] { return std::string("\nset a 1\n"); }, "bad image signature in bytecode"},
    {"UnknownFormat", [] { return replaced(goodImage(), "ByteCode 2 0", "ByteCode 4 0"); },
     "unsupported bytecode version: 4"},
    {"Tcl9File", [] { return replaced(goodImage(), "2 0 1.7 8.6", "3 2.0a0 9.0"); },
     "unable to load bytecode generated for Tcl 9.0 into Tcl 8.6"},
    {"NewerTcl8File", [] { return replaced(goodImage(), "1.7 8.6", "1.7 8.7"); },
     "unable to load bytecode generated for Tcl 8.7 into Tcl 8.6"},
    {"NegativeCodeLength", [] { return replaced(goodImage(), "2 0 21 3", "2 0 -8 3"); },
     "line 3: code byte count -8 out of range"},
    {"CodeTooLarge", [] { return replaced(goodImage(), "2 0 21 3", "2 0 2000000 3"); },
     "code of 2000000 bytes is more than the loader accepts"},
    {"SequenceLengthDiffers", [] { return replaced(goodImage(), "\n21\n", "\n20\n"); },
     "inconsistent byte sequence length of code: 20 instead of 21"},
    {"IllegalCharacter", [] { return replaced(goodImage(), "w0E<!", "w0E<{"); },
     "illegal character in byte sequence (code)"},
    {"LiteralCountDiffers", [] { return replaced(goodImage(), "\n3\nx", "\n4\nx"); },
     "inconsistent object array size"},
    {"UnknownObjectType", [] { return replaced(goodImage(), "\nx\n", "\nq\n"); }, "unknown object type \"q\""},
    {"UnknownRangeType",
     [] {
         TestBlock b = setAndReturn();
         b.ranges = {"X 0 0 1 -1 -1 -1"};
         return imageText(kSig86, b);
     },
     "unknown exception range type: X"},
    {"UnknownAuxType",
     [] {
         TestBlock b = setAndReturn();
         // An aux item brings its own line end, because blockText adds one only to ranges.
         b.aux = {"Q\n"};
         return imageText(kSig86, b);
     },
     "unknown aux data type: Q"},
    {"TextAfterTheEnd", [] { return goodImage() + "set a 2\n"; }, "text after the end of the bytecode"},
    {"NestedTooDeeply", [] { return nested(20); }, "nested too deeply"},
    {"LiteralIndexOutOfRange", [] { return imageText(kSig86, codeBlock({0x01, 200, 0x00})); },
     "at pc 0: literal index 200 out of range (1 literals)"},
    {"JumpFarAway", [] { return imageText(kSig86, codeBlock({0x23, 0x7f, 0xff, 0xff, 0x00, 0x00})); },
     "at pc 0: jump target 2147483392 is not an instruction of the code"},
    {"JumpIntoAnInstruction", [] { return imageText(kSig86, codeBlock({0x22, 0x03, 0x01, 0x00, 0x00})); },
     "jump target 3 is not an instruction"},
    {"TruncatedInstruction", [] { return imageText(kSig86, codeBlock({0x01, 0x00, 0x01})); },
     "at pc 2: instruction push1 runs past the end of the code"},
    {"UnknownOpcode", [] { return imageText(kSig86, codeBlock({0xFE})); }, "unknown instruction 254 for Tcl 8.6"},
    {"NewOpcodeInOldFile",
     [] { return imageText("TclPro ByteCode 1 0 1.3 8.3", codeBlock({0x01, 0x00, 0x84, 0x00})); },
     "unknown instruction 132 for Tcl 8.3"},
    {"PopOnEmptyStack", [] { return imageText(kSig86, codeBlock({0x03, 0x01, 0x00, 0x00})); },
     "at pc 0: pop needs 1 operands, the stack has 0"},
    {"DoneOnEmptyStack", [] { return imageText(kSig86, codeBlock({0x00})); }, "done needs 1 operands"},
    {"RunsOffTheEnd", [] { return imageText(kSig86, codeBlock({0x01, 0x00})); },
     "execution runs past the end of the code"},
    {"PathsDisagree",
     [] { return imageText(kSig86, codeBlock({0x01, 0x00, 0x24, 0x04, 0x01, 0x00, 0x01, 0x00, 0x00})); },
     "stack differs between paths"},
    {"LocalVariableInTopLevelCode", [] { return imageText(kSig86, codeBlock({0x0a, 0x00, 0x00})); },
     "local variable index 0 out of range (0 locals)"},
    {"CatchRangeWithoutBeginCatch", catchWithoutBegin, "without its beginCatch4"},
    {"BuiltinFunctionOutOfRange",
     [] { return imageText("TclPro ByteCode 2 0 1.7 8.4", codeBlock({0x01, 0x00, 0x3e, 200, 0x00})); },
     "unknown built-in math function 200"},
    {"ReturnCodeBranch", [] { return imageText(kSig86, codeBlock({0x01, 0x00, 0x85, 0x00})); },
     "unsupported instruction returnCodeBranch"},
    {"ProcBodyPushedAlone", procBodyPushedAlone, "procedure body literal used outside tbcload::bcproc"},
    {"LmapCollectsIntoALiteral", [] { return lmapImage({0x02, 0x00, 0x00, 0x00, 0x00}); },
     "lmap_collect without a fresh list to collect into"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TclProRefuses, testing::ValuesIn(kBadImages),
                         [](const testing::TestParamInfo<BadImage> &info) { return std::string(info.param.name); });

} // namespace
