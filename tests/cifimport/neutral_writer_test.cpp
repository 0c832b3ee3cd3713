// Tests of the neutral geometry file: its number formatting and the
// records written for boxes, flashes, multi-curve loops, progress blocks
// and arcs; long files and a full disk.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "cif_test_support.h"
#include "neutral_writer.h"
#include "recording_backend.h"

namespace cifimport {
namespace {

// Checks the neutral geometry file by writing it to disk and comparing the text read back. One
// group of tests drives NeutralFile directly and builds the expected text alongside, mostly with
// printf formats. The other fills the shared import state, from CIF text or by pushing outlines by
// hand after resetImport(), and passes it through writeState() to look for exact records or count
// them. Those tests set up a RecordingBackend first, which collects the progress text sent to the
// host. The import state outlives a single test, so a changed option has to be put back.
std::string readWhole(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// writeState --
//   Writes the current import state's geometry and returns the file text.
std::string writeState(const std::string &logFile = "chip_hgf.out")
{
    // Tests run in parallel processes: one file each.
    std::string path = ::testing::TempDir() + "neutral_writer_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".hgf";
    NeutralFile file;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
    // this one returns the text.
    EXPECT_TRUE(file.create(path));
    writeNeutralFile(file, logFile);
    // Closing comes before reading: until then, text may still be waiting in a buffer or on the
    // writing thread.
    EXPECT_TRUE(file.close());
    std::string text = readWhole(path);
    std::remove(path.c_str());
    return text;
}

// The search resumes one character after each hit, not after the whole match, so overlapping
// matches count too: "aa" is found twice in "aaa".
size_t countOf(const std::string &text, const std::string &what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// 512 bytes hold the longest case used here: 1e300 under %f takes 301 digits, the point and six
// decimals, 308 characters.
std::string formatted(const char *format, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

TEST(NeutralFile, NumbersMatchPrintf)
{
    // The fixed seed makes a failure repeatable, though another standard library may draw
    // different values from the same seed, since the distributions are not standardised bit for
    // bit.
    std::mt19937_64 random(7);
    // The picked values sit where %g changes form: 999999 prints in full, 1e6 as "1e+06", 1234567
    // is rounded to "1.23457e+06", and negative zero keeps its sign as "-0".
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-5, 123456.0, 1234567.0, 1e21,
                                  0.1, 2.5, 1e300, -1e-300, 0.707106781187, 12.5, 6.25,
                                  999999.0, 1e6, -42.0, 999999999.0, 1e9, 1e15, -1e15, 4503599627370497.0};
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) values.push_back(spread(random) * std::pow(10.0, exponent(random)));
    // Values of a few decimals, as scaled layouts give them: the short paths.
    std::uniform_int_distribution<long long> whole(-99999999999LL, 99999999999LL);
    // The shift by 0 to 36 bits spreads the lengths: 99999999999 stays eleven digits at shift 0
    // and falls to 1 at shift 36. The divisors then place the decimals.
    for (double divisor : {1.0, 4.0, 8.0, 1000.0, 1e6, 1e7})
        for (int i = 0; i < 500; ++i) values.push_back(static_cast<double>(whole(random) >> (i % 37)) / divisor);

    std::string path = ::testing::TempDir() + "numbers.txt";
    NeutralFile file;
    ASSERT_TRUE(file.create(path));
    std::string expected;
    for (double value : values) {
        // The three calls stand for %g, %f and %16.9g. In the last, 16 is the width and 9 the
        // number of significant digits, so 12.5 is padded with twelve blanks in front.
        file.general(value).text("|").fixed(value).text("|").general(value, 16, 9).text("\n");
        expected += formatted("%g", value) + "|" + formatted("%f", value) + "|" +
                    formatted("%16.9g", value) + "\n";
    }
    file.integer(-42).text("|").integer(7, 9).text("\n");
    expected += "-42|        7\n";
    // Numbers that share a slot of the recent numbers, again and again.
    for (long n : {-1L, 0L, 63L, -1L, 127L, 63L, 0L, 1000000063L, 63L, -65L, -1L})
        file.integer(n).text(",").integer(n, 9).text("\n");
    expected += "-1,       -1\n0,        0\n63,       63\n-1,       -1\n127,      127\n63,       63\n"
                "0,        0\n1000000063,1000000063\n63,       63\n-65,      -65\n-1,       -1\n";
    // Every length of number, on both sides of each power of ten, and the
    // ends of the type.
    std::vector<long> integers = {std::numeric_limits<long>::max(), std::numeric_limits<long>::min()};
    // For power 10 this adds 9, 10, 11, -10 and -9, so a digit count that is off by one at a power
    // of ten shows with either sign.
    for (long power = 1; power <= 1000000000L; power *= 10)
        for (long n : {power - 1, power, power + 1, -power, 1 - power}) integers.push_back(n);
    for (long n : integers) {
        file.integer(n).text(",").integer(n, 9).text("\n");
        char text[64];
        // The width 9 is a minimum, not a limit: 1000000000 has ten digits and must come out
        // whole, without padding.
        std::snprintf(text, sizeof text, "%ld,%9ld\n", n, n);
        expected += text;
    }
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readWhole(path), expected);
    std::remove(path.c_str());
}

// Several megabytes go through both buffers and the writing thread in
// order, a text longer than a buffer among them.
TEST(NeutralFile, LongFilesArriveWholeAndInOrder)
{
    std::string path = ::testing::TempDir() + "long_neutral.txt";
    NeutralFile file;
    ASSERT_TRUE(file.create(path));
    std::string expected;
    for (long n = 0; n < 300000; ++n) {
        file.constant("line ").integer(n).constant("\n");
        expected += "line " + std::to_string(n) + "\n";
        // Placed halfway, the long text has lines waiting ahead of it and more to follow. Writing
        // it past the buffers without sending the earlier lines first would put it out of order.
        if (n == 150000) {
            std::string longText(3 << 20, 'x');
            longText += "\n";
            file.text(longText);
            expected += longText;
        }
    }
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readWhole(path), expected);
    std::remove(path.c_str());
}

// On a full disk the first failure is kept and reported at the close.
TEST(NeutralFile, FullDiskFailsWithItsReason)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here: a full disk cannot be made";
    NeutralFile file;
    ASSERT_TRUE(file.create("/dev/full"));
    // /dev/full opens normally and fails only when written to, so the loop adds about 7.6 million
    // bytes to force real writes. Appending goes on after the first failure and must not lose its
    // reason.
    for (int i = 0; i < 400000; ++i) file.constant("a line of the file\n");
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.failure(), std::strerror(ENOSPC));
}

// The string is bounded by what formatExactGeneral() returns, so the buffer needs no terminating
// null. kNumberTextLimit has to cover the longest text it can produce.
std::string exactText(double value)
{
    char text[NeutralFile::kNumberTextLimit];
    return std::string(text, NeutralFile::formatExactGeneral(value, text));
}

// Keypoints keep %g where it reads back exactly, and otherwise take the
// shortest text that does.
TEST(NeutralFile, KeypointCoordinatesReadBackExactly)
{
    struct Case {
        double value;
        const char *text;
    };
    // %g would turn 1234562 into "1.23456e+06", which reads back as 1234560, so all seven digits
    // are expected. 1e6 survives %g unchanged and keeps the exponent form.
    const Case cases[] = {{1234562.0, "1234562"}, {12.5, "12.5"}, {1e6, "1e+06"}, {-0.0, "-0"},
                          {0.1, "0.1"}, {123456.7, "123456.7"}, {1.5e20, "1.5e+20"},
                          {-999999.5, "-999999.5"}, {1.0 / 3.0, "0.3333333333333333"}, {2e-7, "2e-07"}};
    std::string path = ::testing::TempDir() + "keypoint_numbers.txt";
    NeutralFile file;
    ASSERT_TRUE(file.create(path));
    std::string expected;
    for (const Case &c : cases) {
        file.text(exactText(c.value)).text("\n");
        expected += std::string(c.text) + "\n";
    }
    // Every value %g prints exactly keeps its %g text.
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> whole(-999999, 999999);
    for (int i = 0; i < 2000; ++i) {
        double value = whole(random) / 8.0;
        // Eighths are exact in binary, but six digits may not hold them: 124999.875 prints as
        // "125000" and is skipped, while 12.625 is checked.
        if (std::stod(formatted("%g", value)) != value) continue;
        file.text(exactText(value)).text("\n");
        expected += formatted("%g", value) + "\n";
    }
    ASSERT_TRUE(file.close());
    EXPECT_EQ(readWhole(path), expected);
    std::remove(path.c_str());
}

// The whole file for a box from (0, 0) to (10, 5). Spacing is part of the expectation, down to the
// blank after the last curve number. Coordinates appear in three forms: short for keypoints, six
// decimals for curves and 16 columns for the surface, whose patch reaches 12.5 by 6.25, a quarter
// beyond the box.
const char *kSingleBoxFile =
    "/aux15\nasel,u,,,all\nlsel,u,,,all\nksel,u,,,all\n"
    "/out\n/com,Layer:         CM Area:      1\n/out,chip_hgf.out,,,append\n"
    "kpt,1,0,0,0\n1\nkpt,2,10,0,0\n2\nkpt,3,10,5,0\n3\nkpt,4,0,5,0\n4\n"
    "lcurv,1,1,1,2,0,1\n1\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n"
    "0.000000   0.000000   0.000000\n10.000000   0.000000   0.000000\n"
    "lcurv,2,1,2,3,0,1\n2\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n"
    "10.000000   0.000000   0.000000\n10.000000   5.000000   0.000000\n"
    "lcurv,3,1,3,4,0,1\n3\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n"
    "10.000000   5.000000   0.000000\n0.000000   5.000000   0.000000\n"
    "lcurv,4,1,4,1,0,1\n4\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n"
    "0.000000   5.000000   0.000000\n0.000000   0.000000   0.000000\n"
    "asurf,1,1,1,4,0,1,0,1\n1\n        0         4\n"
    "        1         2         3         4 \n"
    "1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n"
    "               0                0                0\n"
    "            12.5                0                0\n"
    "               0             6.25                0\n"
    "            12.5             6.25                0\n"
    "cm,a_CM,area\ncm,l_CM,line\ncm,k_CM,kp\ncmgrp,CM,a_CM,l_CM,k_CM\n"
    "finish\n/prep7\n*dim,_ciflays,char,1\n*dim,_ciflthk,,1\n*dim,_cifmat,,1\n*dim,_cifsub,,1\n"
    "_ciflays(1) = 'CM'\ncmsel,s,CM\naatt,1,1,1\n_ciflthk(1) = 1000\n_cifmat(1) = 1\n"
    "_cifsub(1) = 0\n_numciflays = 1\nallsel\n";

TEST(NeutralWriter, WritesASingleBoxExactly)
{
    velhost::RecordingBackend host;
    // At scale 0.5 the 20 by 10 box centred on (10, 5) becomes 10 by 5 centred on (5, 2.5), which
    // puts its lower left corner on the origin.
    test::buildCifText("L CM; B 20 10 10 5; E", 0.5);
    // Drops whatever reading the CIF text recorded, so that the output compared below is the
    // writer's alone.
    host.clear();
    EXPECT_EQ(writeState(), kSingleBoxFile);
    EXPECT_EQ(host.output, "   --- Writing Out VELKOR Geometry\n       Layer:   CM Area: 1\r");
    // The counters hold the next free number: one area, four lines and four keypoints leave 2, 5
    // and 5.
    EXPECT_EQ(importState().areaNumber, 2);
    EXPECT_EQ(importState().lineNumber, 5);
    EXPECT_EQ(importState().keypointNumber, 5);
}

// Placed near 1e16 the middle of a wire's round cap rounds back onto its
// end: the halving of the arc stops at its limit instead of going on
// until the stack or the disk is full.
TEST(NeutralWriter, ArcFarFromTheOriginIsHalvedOnlySoOften)
{
    velhost::RecordingBackend host;
    // The offset 1147483647 times the scale 21474836 is about 2.5e16, where neighbouring doubles
    // lie 4 apart, as much as the wire is wide.
    test::buildCifText("DS2;LM W4 0 0 1 7;DS3 21474836;C2 T1147483647 4;DF\nC3");
    std::string text = writeState();
    // Shows that curves were written at all; an empty file would also pass the size limit below.
    EXPECT_GT(countOf(text, "lcurv,"), 0u);
    EXPECT_LT(text.size(), 1000000u);
}

TEST(NeutralWriter, VerboseRunsDoNotRedirect)
{
    velhost::RecordingBackend host;
    test::buildCifText("L CM; B 20 10 10 5; E", 0.5);
    importState().options.verbosity = 1;
    std::string text = writeState();
    // The option lives in the shared import state and would otherwise still be set for a later
    // test in the same process.
    importState().options.verbosity = 0;
    EXPECT_EQ(text.find("/out"), std::string::npos);
    // The layer line now follows the selection commands directly and the first keypoint follows
    // it, with neither of the two /out lines that surround it in the single box file.
    EXPECT_NE(text.find("ksel,u,,,all\n/com,Layer:         CM Area:      1\nkpt,1,"), std::string::npos);
}

TEST(NeutralWriter, LayersStackByTheOffset)
{
    velhost::RecordingBackend host;
    test::buildCifText("L CM; B 20 10 10 5; L CP; B 20 10 10 5; E", 0.5);
    std::string text = writeState();
    // The first box uses keypoints 1 to 4 at height 0, so the second starts at 5, one layer
    // thickness up. The height must reach keypoints, curve points and surface points alike, hence
    // three searches in three number formats.
    EXPECT_NE(text.find("kpt,5,0,0,1000\n"), std::string::npos);
    EXPECT_NE(text.find("0.000000   0.000000   1000.000000\n"), std::string::npos);
    EXPECT_NE(text.find("               0                0             1000\n"), std::string::npos);
    EXPECT_NE(text.find("_ciflthk(1) = 1000\n"), std::string::npos);
    EXPECT_NE(text.find("_ciflthk(2) = 1000\n"), std::string::npos);
    EXPECT_NE(text.find("_ciflays(2) = 'CP'\ncmsel,s,CP\naatt,2,1,1\n"), std::string::npos);
}

TEST(NeutralWriter, FlashBecomesFourQuarterArcs)
{
    velhost::RecordingBackend host;
    test::buildCifText("L CM; R 10 0 0; E");
    std::string text = writeState();
    // The number after R is a diameter, so the radius is 5. The keypoints run left, top, right,
    // bottom, which is clockwise.
    EXPECT_NE(text.find("kpt,1,-5,0,0\n1\nkpt,2,0,5,0\n2\nkpt,3,5,0,0\n3\nkpt,4,0,-5,0\n4\n"),
              std::string::npos);
    // The middle control point (-5, 5) is where the tangents at both ends of the quarter meet. Its
    // weight is the cosine of half the arc's angle, cos 45° = 0.707106781187.
    EXPECT_NE(text.find("lcurv,1,1,1,2,0,1\n1\n2    3    1    6    3\n"
                        "0.00    0.00    0.00    1.00    1.00    1.00\n"
                        "-5.000000   0.000000   0.000000\n-5.000000   5.000000   0.000000\n"
                        "0.000000   5.000000   0.000000\n1.00   0.707106781187   1.00\n"),
              std::string::npos);
    EXPECT_NE(text.find("lcurv,4,1,4,1,0,1\n"), std::string::npos);
    EXPECT_EQ(countOf(text, "1.00   0.707106781187   1.00\n"), 4u);
    EXPECT_NE(text.find("asurf,1,1,1,4,0,1,0,1\n1\n        0         4\n"
                        "        1         2         3         4 \n"),
              std::string::npos);
    EXPECT_NE(text.find("           -6.25            -6.25                0\n"), std::string::npos);
}

TEST(NeutralWriter, NineCurveLoopTakesTwoRows)
{
    velhost::RecordingBackend host;
    // Points in the middle of a straight side, such as (10, 0), stay corners, so the nine points
    // give nine curves: eight numbers on the first row and one on the second.
    test::buildCifText("L CM; P 0 0 10 0 20 0 30 0 40 0 40 10 30 10 20 10 0 10; E");
    std::string text = writeState();
    EXPECT_NE(text.find("asurf,1,1,1,9,0,1,0,1\n1\n        0         9\n"
                        "        1         2         3         4         5         6         7         8 \n"
                        "        9 \n1 2 2 0"),
              std::string::npos);
}

TEST(NeutralWriter, ProgressBlocksRepeatAfter50OutlinesAnd25Circles)
{
    velhost::RecordingBackend host;
    std::string cif = "L CM;";
    for (int i = 0; i < 51; ++i) cif += " B 10 10 " + std::to_string(20 * i) + " 0;";
    for (int i = 0; i < 25; ++i) cif += " R 10 " + std::to_string(20 * i) + " 100;";
    test::buildCifText(cif + " E");
    std::string text = writeState();
    // Opening block, after the 51st outline (area 52 is next), after the
    // 25th circle counted from there (area 77).
    EXPECT_NE(text.find("/out\n/com,Layer:         CM Area:      1\n"), std::string::npos);
    EXPECT_NE(text.find("/out\n/com,Layer:         CM Area:     52\n/out,chip_hgf.out,,,append\n"),
              std::string::npos);
    // Unlike the block written among the outlines, this one has a blank after /out. The 25 circles
    // take areas 52 to 76, and the block follows even though no circle is left.
    EXPECT_NE(text.find("/out \n/com,Layer:         CM Area:     77\n/out,chip_hgf.out,,,append\n"),
              std::string::npos);
    EXPECT_EQ(countOf(text, "/com,Layer:"), 3u);
    EXPECT_EQ(countOf(host.output, "       Layer:   CM Area: "), 3u);
}

TEST(NeutralWriter, ArcOfNinetyDegreesIsSplitAtItsMiddle)
{
    velhost::RecordingBackend host;
    resetImport();
    importState().layerGeometry.push_back({"CM", {}, {}, nullptr});
    LayerGeometry &layer = importState().layerGeometry.back();
    // The true flag marks the start of an arc. The vertex after it is the centre, which gets no
    // keypoint, and the one after that is the arc's end.
    Outline outline;
    // From (0, 10) clockwise around the origin to (10, 0), back in a line.
    outline.vertices = {{0, 10, false, false, true}, {0, 0, false, false, false}, {10, 0, false, false, false}};
    layer.outlines.push_back(outline);
    std::string text = writeState();
    // The arc's ends are numbered before its middle, so the middle is keypoint 3 and the curves
    // run 1-3, 3-2 and 2-1. Its x and y differ in the last bit, and the exact keypoint format
    // shows it.
    EXPECT_NE(text.find("kpt,1,0,10,0\n1\nkpt,2,10,0,0\n2\nkpt,3,7.071067811865475,7.0710678118654755,0\n3\n"),
              std::string::npos);
    EXPECT_EQ(countOf(text, "2    3    1    6    3\n"), 2u);
    // Each half spans 45 degrees, so the weight is cos 22.5° = 0.92388. An unsplit quarter would
    // carry 0.707 instead.
    EXPECT_EQ(countOf(text, "1.00   0.92388   1.00\n"), 2u);
    EXPECT_NE(text.find("lcurv,1,1,1,3,0,1\n"), std::string::npos);
    EXPECT_NE(text.find("lcurv,2,1,3,2,0,1\n"), std::string::npos);
    EXPECT_NE(text.find("lcurv,3,1,2,1,0,1\n"), std::string::npos);
    EXPECT_NE(text.find("asurf,1,1,1,3,0,1,0,1\n1\n        0         3\n"), std::string::npos);
}

// An arc that turns against its outline (the inner arc of a sharp turn
// after a short segment) keeps its corner on its own outside.
TEST(NeutralWriter, ArcTurningCounterclockwiseKeepsItsCornerOutside)
{
    velhost::RecordingBackend host;
    resetImport();
    importState().layerGeometry.push_back({"CM", {}, {}, nullptr});
    Outline outline;
    // From (10, 0) counterclockwise around the origin to (0, 10).
    outline.vertices = {{10, 0, false, false, true}, {0, 0, false, false, false}, {0, 10, false, false, false}};
    importState().layerGeometry.back().outlines.push_back(outline);
    std::string text = writeState();
    EXPECT_NE(text.find("kpt,3,7.0710678118654755,7.071067811865475,0\n"), std::string::npos);
    // For the first half, from (10, 0) to the middle, the control point belongs at about (10,
    // 4.14). On the wrong side of the centre it would be (-10, -4.14), and a misplaced middle
    // would show as -7.07.
    EXPECT_EQ(text.find("-7.07"), std::string::npos);
    EXPECT_EQ(text.find("-10.0"), std::string::npos);
}

// A joint that runs straight on off the axes gives a zero-angle arc whose
// cosine rounds past 1: it must come out as one curve, not split forever.
TEST(NeutralWriter, StraightJointOffTheAxesIsOneCurve)
{
    velhost::RecordingBackend host;
    test::buildCifText("L CM; W 10 0 0 50 50 100 100; E");
    std::string text = writeState();
    // A cosine above 1 has no real angle. A NaN from it would pass through the later arithmetic
    // and end up in the file as text.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(countOf(text, "asurf,"), 1u);
    EXPECT_LT(countOf(text, "lcurv,"), 20u);
}

TEST(NeutralWriter, EmptyOutlinesUseNoAreaNumber)
{
    velhost::RecordingBackend host;
    resetImport();
    importState().layerGeometry.push_back({"CM", {}, {}, nullptr});
    importState().layerGeometry.back().outlines.push_back(Outline{});
    std::string text = writeState();
    EXPECT_EQ(countOf(text, "asurf,"), 0u);
    // The counter must still be at its first value: a number used up without an asurf record would
    // leave a gap in the areas.
    EXPECT_EQ(importState().areaNumber, 1);
}

} // namespace
} // namespace cifimport
