// geometry_test.cpp --
//
//	The simulated host's geometry model driven as a user or a plug-in
//	drives it: neutral files read with their records checked, selection and
//	components, *vget with a mask, moves, deletion, renumbering, the
//	measured areas and the SVG plots.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>

#include <gtest/gtest.h>

#include "geometry_fields.h"
#include "scratch_directory.h"
#include "sim_host.h"

namespace fs = std::filesystem;
using namespace velsim;

namespace {

// SIMHOST_GEOMETRY_DATA must expand to the fixture folder's path as a string. read() puts the
// slash between it and the file name, so the path needs none at its end.
const std::string kDataDir = SIMHOST_GEOMETRY_DATA;

// A file that cannot be opened gives an empty string and no failure of its own. The expectation on
// the text is what fails then, which is why callers look for something they know must be there.
std::string slurp(const fs::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Matches do not overlap, because the search resumes after the whole piece: "***" is found twice
// in "******". The piece must not be empty, since an empty one is found again at the same place
// and the loop would not end.
size_t countOf(const std::string &text, const std::string &piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// A host session in a working directory of its own, its output in a file.
class Geometry : public ::testing::Test {
protected:
    // The output goes to a file before a test sends its first command, so output() can find every
    // message of the session. A fatal failure here makes the framework skip the test's body.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.redirectOutput((dir / "out.txt").string(), false, error)) << error;
    }
    // Runs while the members still exist, so the host is sent away from out.txt before the scratch
    // directory is destroyed.
    void TearDown() override
    {
        host.redirectOutput("", false, scratch);
    }
    // A file with rejected records still counts as run: the tests of bad records come through here
    // too and look for the errors in the output. The assertion leaves this helper only, so the
    // calling test goes on after a failure.
    void read(const std::string &fixture) { ASSERT_TRUE(host.runFile(kDataDir + "/" + fixture)); }
    // The flush must come before the reading, or text the host still holds would be missing from
    // the file. The result is everything since the last redirectOutput, not just the last
    // command's messages.
    std::string output()
    {
        host.flush();
        return slurp(dir / "out.txt");
    }
    // The expectation is not fatal, so a refused query is reported and the test continues. The
    // start value of -1 is none of the results the tests expect, while 0 is a real answer, for
    // instance for the highest number of an empty model.
    double value(const std::vector<std::string> &fields)
    {
        double v = -1;
        EXPECT_TRUE(geometryValue(model, fields, v));
        return v;
    }
    std::vector<int> selectedAreas() { return model.selected(EntityType::Area); }

    // The order of these members matters. dir refers into workDirectory_ and model into host, so
    // each must follow what it refers to, and destruction in reverse order ends the host before
    // its directory.
    velkor_test::ScratchDirectory workDirectory_{"simhost_geometry_"};
    const fs::path &dir = workDirectory_.path();
    // Takes the error text of redirectOutput where nobody reads it.
    std::string scratch;
    SimHost host{SimOptions{}};
    // A reference to the host's own model: assigning GeometryModel() to it empties the model the
    // next command works on. The host's parameters and its output file are not part of that
    // assignment.
    GeometryModel &model = host.geometry;
};

TEST_F(Geometry, BoxRecordsBecomeKeypointsLinesAndOneArea)
{
    read("box.hgf");
    ASSERT_EQ(model.keypoints().size(), 4u);
    ASSERT_EQ(model.curves().size(), 4u);
    ASSERT_EQ(model.areas().size(), 1u);
    const Keypoint *k3 = model.findKeypoint(3);
    ASSERT_TRUE(k3);
    EXPECT_EQ(k3->at.x, 10);
    EXPECT_EQ(k3->at.y, 5);
    const int ends[4][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
    for (int i = 0; i < 4; ++i) {
        const Curve *c = model.findCurve(i + 1);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->kp1, ends[i][0]);
        EXPECT_EQ(c->kp2, ends[i][1]);
        EXPECT_EQ(c->degree, 1);
        EXPECT_FALSE(c->rational);
        // A curve of degree 1 with two control points has 2 + 1 + 1 = 4 knots, and the doubled end
        // values make it start and end on its control points.
        EXPECT_EQ(std::vector<double>(model.knots(*c).begin(), model.knots(*c).end()),
                  (std::vector<double>{0, 0, 1, 1}));
        Point3 start = model.controlPoint(*c, 0);
        const Keypoint *k = model.findKeypoint(c->kp1);
        EXPECT_EQ(start.x, k->at.x);
        EXPECT_EQ(start.y, k->at.y);
    }
    const Area &area = model.areas()[0];
    std::vector<AreaLoop> loops = model.loops(area);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_FALSE(loops[0].inside);
    EXPECT_EQ(std::vector<int>(loops[0].curves.begin(), loops[0].curves.end()), (std::vector<int>{1, 2, 3, 4}));
    // The surface under the area is larger than the box: its far corner is at 12.5 by 6.25 where
    // the box ends at 10 by 5. The corners run along x first, so index 1 is far in x, 2 far in y
    // and 3 far in both.
    EXPECT_EQ(model.corners(area)[1].x, 12.5);
    EXPECT_EQ(model.corners(area)[2].y, 6.25);
    EXPECT_EQ(model.corners(area)[3].x, 12.5);
    EXPECT_EQ(model.corners(area)[3].y, 6.25);
    EXPECT_EQ(area.material, 1);   // the layer table's aatt
    // Component names are found whatever their case, as a_metal and K_METAL show, while a group
    // lists its members in capitals.
    EXPECT_EQ(model.findComponent("a_metal")->numbers, std::vector<int>{1});
    EXPECT_EQ(model.findComponent("K_METAL")->numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(model.groups().at("METAL").members, (std::vector<std::string>{"A_METAL", "L_METAL", "K_METAL"}));
    EXPECT_EQ(output().find("ERROR"), std::string::npos) << output();
}

TEST_F(Geometry, RecordNumbersReadAsTheLibraryReadsThem)
{
    // Several of these are no plain decimals of at most 15 digits: the exponents, the plus sign
    // and the long fractions. They must still arrive exactly, so the record reader needs more than
    // the short scan for them.
    const char *texts[] = {"0.1", "-0.000001", "123456.789012", "1e-3", "2.5E+06", "-0", "+7",
                           "0.30000000000000004", "999999999999999.5", "12.5000000000000000000001", "1."};
    std::ofstream file(dir / "numbers.hgf");
    int n = 0;
    for (const char *text : texts) {
        ++n;
        // Each text becomes the x of one keypoint, numbered by its place in the list. The second
        // line is the data line that repeats the number, without which the record is not complete.
        file << "kpt," << n << "," << text << ",0,0\n" << n << "\n";
    }
    // Closing writes out what the stream still buffers; the host opens the file by name on the
    // next line and would otherwise miss the last records.
    file.close();
    ASSERT_TRUE(host.runFile((dir / "numbers.hgf").string()));
    for (int i = 1; i <= n; ++i) {
        const Keypoint *k = model.findKeypoint(i);
        ASSERT_TRUE(k) << texts[i - 1];
        double expected = std::strtod(texts[i - 1], nullptr);
        // The bytes are compared because == takes -0 and 0 as equal, and the sign of "-0" has to
        // survive.
        EXPECT_EQ(std::memcmp(&k->at.x, &expected, sizeof expected), 0) << texts[i - 1];
    }
    std::ofstream bad(dir / "bad.hgf");
    // Three records, each wrong in one way: a hexadecimal coordinate, a number line that holds two
    // values, and a minus sign with no digits.
    bad << "kpt,1,0x10,0,0\n1\nkpt,2,1,2,3\n2 3\nkpt,3,-,0,0\n3\n";
    bad.close();
    // Without this the keypoints of the first file would still be there and the count of 0 below
    // could not hold.
    model = GeometryModel();
    ASSERT_TRUE(host.runFile((dir / "bad.hgf").string()));
    EXPECT_EQ(model.keypoints().size(), 0u);
    // The output file also covers numbers.hgf, so a total of three says as well that none of the
    // good numbers raised an error.
    EXPECT_EQ(countOf(output(), " *** ERROR ***"), 3u) << output();
}

TEST_F(Geometry, AreasAreMeasuredExactly)
{
    const double pi = std::acos(-1.0);
    struct Case {
        const char *fixture;
        double area;
        double tolerance;   // what the file's six decimals allow
    } cases[] = {
        {"box.hgf", 50, 1e-9},
        {"hole.hgf", 100 * 100 - 50 * 50, 1e-9},
        {"two_layers.hgf", 50, 1e-9},
        {"wire.hgf", 100 * 20 + pi * 10 * 10, 1e-4},
    };
    for (const Case &c : cases) {
        GeometryModel fresh;
        model = fresh;
        read(c.fixture);
        EXPECT_NEAR(model.areaOf(1), c.area, c.tolerance) << c.fixture;
    }
    // The flash: four quarter arcs, exact circles.
    model = GeometryModel();
    read("two_layers.hgf");
    EXPECT_NEAR(model.areaOf(2), pi * 25, 1e-9);
    EXPECT_NEAR(value({"AREA", "2", "AREA"}), pi * 25, 1e-9);
    // two_layers.hgf defines areas 1 and 2, so this asks for a number that does not exist, and the
    // answer is 0.
    EXPECT_EQ(model.areaOf(3), 0);
}

TEST_F(Geometry, BadRecordsAreErrorsThatNameTheRecordAndLeaveTheModelAlone)
{
    // The three counts are what must remain after the refusal. In missing_keypoint.hgf two
    // keypoints and the second curve stay, and in open_loop.hgf the four keypoints and three lines
    // stay though the area is refused.
    struct Case {
        const char *fixture;
        const char *record;
        const char *reason;
        size_t keypoints, curves, areas;
    } cases[] = {
        {"missing_keypoint.hgf", "lcurv,1,1,1,3,0,1", "names keypoint 3, which is not defined", 2, 1, 0},
        {"open_loop.hgf", "asurf,1,1,1,3,0,1,0,1", "does not close", 4, 3, 0},
        {"no_loops.hgf", "asurf,1,1,0,0,0,1,0,1", "has no loops", 0, 0, 0},
    };
    for (const Case &c : cases) {
        model = GeometryModel();
        // Starts out.txt afresh for each case; otherwise the banners of earlier cases would be
        // counted with this one's.
        host.redirectOutput((dir / "out.txt").string(), false, scratch);
        read(c.fixture);
        std::string text = output();
        EXPECT_NE(text.find(" *** ERROR ***\nNeutral file record " + std::string(c.record) + " rejected: "),
                  std::string::npos) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // One error only: the record's data lines were taken with it.
        EXPECT_EQ(countOf(text, "***"), 2u) << text;
        EXPECT_EQ(model.keypoints().size(), c.keypoints) << c.fixture;
        EXPECT_EQ(model.curves().size(), c.curves) << c.fixture;
        EXPECT_EQ(model.areas().size(), c.areas) << c.fixture;
    }
    // The record after the bad curve was read.
    model = GeometryModel();
    read("missing_keypoint.hgf");
    EXPECT_NE(model.findCurve(2), nullptr);
    EXPECT_EQ(model.findCurve(1), nullptr);
}

TEST_F(Geometry, SelectionAndComponentsRoundTrip)
{
    read("two_layers.hgf");
    EXPECT_EQ(selectedAreas(), (std::vector<int>{1, 2}));
    // Each letter does one thing to the current selection: u takes away, s replaces, a adds and r
    // keeps what is in both. Emptying the areas first shows that the next step selects by itself.
    EXPECT_EQ(host.run("asel,u,,,all"), 0);
    EXPECT_TRUE(selectedAreas().empty());
    EXPECT_EQ(host.run("cmsel,s,poly"), 0);   // the group: areas, lines and keypoints
    EXPECT_EQ(selectedAreas(), std::vector<int>{2});
    EXPECT_EQ(model.selected(EntityType::Line), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(model.selected(EntityType::Keypoint), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(host.run("cmsel,a,a_metal"), 0);
    EXPECT_EQ(selectedAreas(), (std::vector<int>{1, 2}));
    // The component records the areas selected at this moment, 1 and 2. It keeps them through the
    // changes below, so cmsel,s,_both can bring the selection back after asel,none.
    EXPECT_EQ(host.run("cm,_both,area"), 0);
    EXPECT_EQ(host.run("cmsel,u,A_POLY"), 0);
    EXPECT_EQ(selectedAreas(), std::vector<int>{1});
    EXPECT_EQ(host.run("asel,none"), 0);
    EXPECT_EQ(host.run("cmsel,s,_both"), 0);
    EXPECT_EQ(selectedAreas(), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.run("cmsel,r,a_metal"), 0);
    EXPECT_EQ(selectedAreas(), std::vector<int>{1});
    EXPECT_EQ(host.run("cmdele,_both"), 0);
    EXPECT_EQ(model.findComponent("_both"), nullptr);

    EXPECT_EQ(host.run("asel,s,area,,2"), 0);
    EXPECT_EQ(selectedAreas(), std::vector<int>{2});
    EXPECT_EQ(host.run("asel,a,mat,,1"), 0);
    EXPECT_EQ(selectedAreas(), (std::vector<int>{1, 2}));
    // From 2 to 6 in steps of 2. The keypoints selected before were 5 to 8, so s picks from all
    // keypoints and not from the current selection.
    EXPECT_EQ(host.run("ksel,s,,,2,6,2"), 0);
    EXPECT_EQ(model.selected(EntityType::Keypoint), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(host.run("lsel,inve"), 0);
    EXPECT_EQ(model.selected(EntityType::Line).size(), 4u);   // lines 1 to 4 were unselected by cmsel,s,poly
    EXPECT_EQ(host.run("asel,none"), 0);
    EXPECT_EQ(host.run("cmsel,all"), 0);
    EXPECT_EQ(selectedAreas(), (std::vector<int>{1, 2}));

    // Deleting a group leaves its components; deleting a component takes it
    // out of its group.
    EXPECT_EQ(host.run("cmdel,a_poly"), 0);
    EXPECT_EQ(model.groups().at("POLY").members, (std::vector<std::string>{"L_POLY", "K_POLY"}));
    EXPECT_EQ(host.run("cmdel,poly"), 0);
    EXPECT_EQ(model.groups().count("POLY"), 0u);
    EXPECT_NE(model.findComponent("l_poly"), nullptr);
    // An unknown name gives 2 from cmsel and cmdel. The selection letter x, the component name
    // 1bad and a group of an undefined member give 3.
    EXPECT_EQ(host.run("cmsel,s,poly"), 2);
    EXPECT_EQ(host.run("cmdel,poly"), 2);
    EXPECT_EQ(host.run("cmsel,x,metal"), 3);
    EXPECT_EQ(host.run("cm,1bad,area"), 3);
    EXPECT_EQ(host.run("cmgrp,g,nothing"), 3);
    EXPECT_EQ(host.run("allsel"), 0);
    EXPECT_EQ(model.selected(EntityType::Keypoint).size(), 8u);
}

TEST_F(Geometry, VgetWritesWhereTheMaskIsSetOnce)
{
    read("two_layers.hgf");
    ASSERT_EQ(host.run("*dim,msk,,4"), 0);
    ASSERT_EQ(host.run("*dim,mat,,4"), 0);
    // Filled with -1 so that an element *vget left alone can be told from one it wrote 0 to.
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(host.run("mat(" + std::to_string(i) + ") = -1"), 0);
    ASSERT_EQ(host.run("cmsel,s,a_poly"), 0);
    EXPECT_EQ(host.run("*vget,msk(1),area,1,asel"), 0);
    // Element i stands for area i: 1 where the area is selected, 0 where it is not or does not
    // exist. Only area 2 is in a_poly.
    EXPECT_EQ(host.parameters.find("msk")->numbers, (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(host.run("*vmask,msk(1)"), 0);
    EXPECT_EQ(host.run("*vget,mat(1),area,1,attr,mat"), 0);
    EXPECT_EQ(host.parameters.find("mat")->numbers, (std::vector<double>{-1, 2, -1, -1}));
    // The mask is used up: the next *vget writes every element, 0 past the last area.
    EXPECT_EQ(host.run("*vget,mat(2),area,1,attr,mat"), 0);
    EXPECT_EQ(host.parameters.find("mat")->numbers, (std::vector<double>{-1, 1, 2, 0}));

    // Four refusals: an array that was never dimensioned, a start past the last of four elements,
    // an entity the geometry model does not hold, and an unknown item.
    EXPECT_EQ(host.run("*vget,nothere(1),area,1,asel"), 3);
    EXPECT_EQ(host.run("*vget,mat(5),area,1,asel"), 3);
    EXPECT_EQ(host.run("*vget,mat(1),node,1,nsel"), 3);
    EXPECT_EQ(host.run("*vget,mat(1),area,1,bogus"), 3);
}

// The sequence the layout import sends after reading its file: the
// material of every area of a layer component, 0 for the others, and the
// selection given back.
TEST_F(Geometry, LayerMaterialsRecordedThroughTheMaskedVget)
{
    read("two_layers.hgf");
    // Moves what is in the model out of the way of a file numbered from one: the areas 1 and 2
    // become 2 and 3, which leaves area 1 free for hole.hgf.
    for (const char *offset : {"numoff,kp,10", "numoff,line,10", "numoff,area,1"})
        ASSERT_EQ(host.run(offset), 0);
    read("hole.hgf");   // area 1, layer diff
    ASSERT_EQ(host.run("cmdel,diff"), 0);
    ASSERT_EQ(host.run("cmdel,a_diff"), 0);   // no longer a layer of its own
    ASSERT_EQ(host.run("asel,s,area,,3"), 0);
    // The order counts. The selection is saved in _aciftemp2 before it is emptied, the two layers
    // then select areas 2 and 3, and the highest area number, 3, sizes both arrays. The mask
    // becomes 0, 1, 1 and lets the materials through for those two areas; the last commands
    // restore the selection and drop the helper names.
    const char *commands[] = {
        "cm,_aciftemp2,area", "asel,u,,,all", "cmsel,a,a_metal", "cmsel,a,a_poly",
        "*get,_nma,area,,num,max", "_cifam=", "*dim,_cifam,,_nma", "*dim,_cifmsk,,_nma",
        "*vget,_cifmsk(1),area,1,asel", "*vmask,_cifmsk(1)", "*vget,_cifam(1),area,1,attr,mat",
        "_nma=", "_cifmsk=", "cmsel,s,_aciftemp2", "cmdele,_aciftemp2",
    };
    // An answer of 1 is let through here; 2 and 3, which the other tests see for refused commands,
    // stop the sequence.
    for (const char *command : commands)
        ASSERT_LE(host.run(command), 1) << command << "\n" << output();
    // Area 1 is masked out, so its element still has the 0 that *dim gave it, although the area
    // does have a place in the array.
    EXPECT_EQ(host.parameters.find("_cifam")->numbers, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(selectedAreas(), std::vector<int>{3});
    EXPECT_EQ(model.findComponent("_aciftemp2"), nullptr);
}

TEST_F(Geometry, AgenMovesTheSelectedAreasWithTheirLinesAndKeypoints)
{
    read("two_layers.hgf");
    ASSERT_EQ(host.run("cmsel,s,poly"), 0);
    // The 500 is the shift in z, and the closing 1 asks for a move. The second layer lies at z
    // 1000 in the file, so its entities must end at 1500 while numbers up to 4 stay at 0.
    EXPECT_EQ(host.run("agen,,all,,,,,500,,,1"), 0);
    for (const Keypoint &k : model.keypoints())
        EXPECT_EQ(k.at.z, k.number <= 4 ? 0 : 1500) << k.number;
    for (const Curve &c : model.curves())
        for (int i = 0; i < c.controlCount; ++i)
            EXPECT_EQ(model.controlPoint(c, i).z, c.number <= 4 ? 0 : 1500) << c.number;
    EXPECT_EQ(model.corners(*model.findArea(2))[3].z, 1500);
    EXPECT_EQ(model.corners(*model.findArea(1))[3].z, 0);
    EXPECT_EQ(value({"KP", "5", "LOC", "Z"}), 1500);
    // The shift was in z alone, so x is as the file gave it.
    EXPECT_EQ(value({"KP", "5", "LOC", "X"}), -5);
    EXPECT_EQ(host.run("agen,2,all,,,,,500"), 3);   // a copy
}

// The numbers of a neutral file: the short scan and the library's
// conversion give the same values, and words that are not numbers fail.
TEST(NeutralNumbers, PlainNumbersReadAsTheLibraryReadsThem)
{
    struct Case {
        const char *text;
        bool number;
    };
    // Numbers of 16 digits and more must be read here, although decimalEnd gives none for them.
    // The words nan and inf are refused although std::from_chars would take them, and 1e999
    // because no double can hold it.
    const Case cases[] = {{"12.500000", true}, {"5.", true}, {".5", true}, {"-0.000000", true}, {"+3", true},
                          {"1e3", true}, {"-7.07e-05", true}, {"123456789012345", true},
                          {"1234567890123456", true}, {"0.1234567890123456789012", true}, {"1.2.3", false},
                          {"-", false}, {"", false}, {".", false}, {"12a", false}, {"nan", false},
                          {"inf", false}, {"1e999", false}, {"--1", false}};
    for (const Case &c : cases) {
        double value = 0;
        std::string_view text = c.text;
        EXPECT_EQ(plainNumber(text, value), c.number) << c.text;
        // Also keeps the empty text away from text.front() below, which needs at least one
        // character.
        if (!c.number) continue;
        double expected = 0;
        // std::from_chars does not accept a leading plus sign, so it is cut off for the
        // comparison.
        std::string_view digits = text.substr(text.front() == '+' ? 1 : 0);
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << c.text;
    }
}

// writeTwoTriangles --
//   A file of two triangles that share keypoint 2 only (lines 1-3 and 4-6),
//   with the four surface points given for each.
void writeTwoTriangles(const fs::path &path, const char *const surfaces[2])
{
    // The stream closes when the function returns, so the caller can run the file at once.
    std::ofstream file(path);
    const int points[5][2] = {{0, 0}, {10, 0}, {0, 10}, {20, 0}, {20, 10}};
    for (int k = 0; k < 5; ++k) file << "kpt," << k + 1 << "," << points[k][0] << "," << points[k][1] << ",0\n" << k + 1 << "\n";
    const int lines[6][2] = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 5}, {5, 2}};
    for (int l = 0; l < 6; ++l) {
        const int *a = points[lines[l][0] - 1], *b = points[lines[l][1] - 1];
        file << "lcurv," << l + 1 << ",1," << lines[l][0] << "," << lines[l][1] << ",0,1\n" << l + 1
             << "\n1 2 0 4 2\n0.00 0.00 1.00 1.00\n" << a[0] << " " << a[1] << " 0\n" << b[0] << " " << b[1] << " 0\n";
    }
    for (int area = 0; area < 2; ++area)
        file << "asurf," << area + 1 << ",1,1,3,0,1,0,1\n" << area + 1 << "\n0 3\n" << area * 3 + 1 << " "
             << area * 3 + 2 << " " << area * 3 + 3 << "\n1 2 2 0 4 4 2 2\n0 0 1 1\n0 0 1 1\n" << surfaces[area];
}

// A unit square at height 0, its points in the order the corners are read: along x first, then the
// same at the higher y.
const char kBoxSurface[] = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n";

// Two triangles that share keypoint 2 only. Their lines are plain (the
// model reads their control points from the keypoints); moving one must
// still leave the other's lines where the file put them.
TEST_F(Geometry, AgenLeavesTheLinesOfAnotherAreaAtASharedKeypoint)
{
    const char *const surfaces[] = {kBoxSurface, kBoxSurface};
    writeTwoTriangles(dir / "shared.hgf", surfaces);
    ASSERT_TRUE(host.runFile((dir / "shared.hgf").string()));
    ASSERT_EQ(model.areas().size(), 2u);
    EXPECT_EQ(model.controlPoint(*model.findCurve(4), 0).x, 10);
    EXPECT_EQ(host.run("asel,s,area,,1"), 0);
    EXPECT_EQ(host.run("agen,,all,,,5,,,,,1"), 0);
    EXPECT_EQ(model.findKeypoint(2)->at.x, 15);
    EXPECT_EQ(model.controlPoint(*model.findCurve(1), 1).x, 15);   // moved with its area
    EXPECT_EQ(model.controlPoint(*model.findCurve(4), 0).x, 10);   // the other area's, where it was
    EXPECT_EQ(model.controlPoint(*model.findCurve(6), 1).x, 10);
}

// A surface that is no patch over a box at one height keeps its own four
// points, through a deletion (the pools are compacted) and a move.
TEST_F(Geometry, AnyOtherSurfaceKeepsItsFourPoints)
{
    // The second surface has one corner raised to 0.5, so it cannot be rebuilt from a box and one
    // height.
    const char *const surfaces[] = {kBoxSurface, "0 0 0\n1 0 0.5\n0 1 0\n1 1 0\n"};
    writeTwoTriangles(dir / "surfaces.hgf", surfaces);
    ASSERT_TRUE(host.runFile((dir / "surfaces.hgf").string()));
    ASSERT_EQ(model.areas().size(), 2u);
    EXPECT_EQ(model.corners(*model.findArea(2))[1].z, 0.5);
    EXPECT_EQ(host.run("adel,1"), 0);
    ASSERT_EQ(model.areas().size(), 1u);
    EXPECT_EQ(host.run("agen,,all,,,5,,,,,1"), 0);
    std::array<Point3, 4> corners = model.corners(*model.findArea(2));
    // The shift of 5 in x applies to the stored points: 0 becomes 5 and 1 becomes 6, while the
    // raised height and the y values stay.
    EXPECT_EQ(corners[0].x, 5);
    EXPECT_EQ(corners[1].x, 6);
    EXPECT_EQ(corners[1].z, 0.5);
    EXPECT_EQ(corners[3].y, 1);
}

TEST_F(Geometry, DeletionKeepsWhatIsStillUsed)
{
    read("two_layers.hgf");
    // Everything is in use by an area or a line.
    EXPECT_EQ(host.run("ldel,all"), 2);
    EXPECT_EQ(host.run("kdel,all"), 2);
    EXPECT_NE(output().find("LDEL: 8 lines are still used by areas and were not deleted."), std::string::npos);
    // Eight keypoints, eight lines and two areas: the refused deletions took nothing.
    EXPECT_EQ(model.entityCount(), 18u);

    ASSERT_EQ(host.run("cmsel,s,metal"), 0);
    // The order is areas, lines, keypoints, as a line is kept while an area uses it and a keypoint
    // while a line does.
    EXPECT_EQ(host.run("adel,all"), 0);
    EXPECT_EQ(host.run("ldel,all"), 0);
    EXPECT_EQ(host.run("kdel,all"), 0);
    EXPECT_EQ(model.areas().size(), 1u);
    EXPECT_EQ(model.curves().size(), 4u);
    EXPECT_EQ(model.keypoints().size(), 4u);
    // The remaining area keeps its number 2; deletion leaves a gap and does not renumber. The
    // component of the deleted area stays too, with an empty list.
    EXPECT_EQ(model.findArea(2)->number, 2);
    EXPECT_TRUE(model.findComponent("a_metal")->numbers.empty());
    EXPECT_NEAR(model.areaOf(2), std::acos(-1.0) * 25, 1e-9);   // the pools survived the compaction

    // adel with its sweep takes the lines and keypoints along.
    EXPECT_EQ(host.run("adel,2,,,1"), 0);
    EXPECT_EQ(model.entityCount(), 0u);
    EXPECT_EQ(value({"KP", "", "NUM", "MAX"}), 0);
}

TEST_F(Geometry, NumoffMakesRoomForAFileNumberedFromOne)
{
    read("box.hgf");
    EXPECT_EQ(host.run("numoff,kp,10"), 0);
    EXPECT_EQ(host.run("numoff,line,4"), 0);
    EXPECT_EQ(host.run("numoff,area,1"), 0);
    EXPECT_EQ(host.run("numoff,volu,1"), 0);
    // The new numbers reach whatever refers to them: the ends of the lines, the components and the
    // loops of the areas.
    EXPECT_EQ(model.findCurve(5)->kp1, 11);
    EXPECT_EQ(model.findComponent("k_metal")->numbers, (std::vector<int>{11, 12, 13, 14}));
    std::vector<AreaLoop> loops = model.loops(*model.findArea(2));
    EXPECT_EQ(std::vector<int>(loops[0].curves.begin(), loops[0].curves.end()), (std::vector<int>{5, 6, 7, 8}));
    // The same file again, now on the freed numbers 1 to 4 and area 1. A number still in use would
    // show as an error in the output.
    read("box.hgf");
    EXPECT_EQ(output().find("ERROR"), std::string::npos) << output();
    EXPECT_EQ(model.areas().size(), 2u);
    EXPECT_EQ(value({"KP", "", "NUM", "MAX"}), 14);
    EXPECT_EQ(value({"LINE", "", "NUM", "MIN"}), 1);
    EXPECT_EQ(value({"AREA", "", "COUNT"}), 2);
    EXPECT_EQ(value({"VOLU", "", "NUM", "MAX"}), 0);
    EXPECT_EQ(model.areaOf(1), 50);
    EXPECT_EQ(model.areaOf(2), 50);
    // An offset of -20 would take keypoint 1 to -19; the command is refused and the numbers stay
    // as they were.
    EXPECT_EQ(host.run("numoff,kp,-20"), 3);
    EXPECT_EQ(model.findKeypoint(1)->number, 1);
}

TEST_F(Geometry, QueriesThroughTheHost)
{
    read("two_layers.hgf");
    ASSERT_EQ(host.run("*get,n,kp,,num,max"), 0);
    EXPECT_EQ(host.parameters.find("n")->numbers[0], 8);
    ASSERT_EQ(host.run("*get,m,area,2,attr,mat"), 0);
    EXPECT_EQ(host.parameters.find("m")->numbers[0], 2);
    double number = 0;
    char text[33] = {};
    int kind = 0;
    // The same query as *get, but as one text with commas and with the results put in the caller's
    // variables.
    EXPECT_EQ(host.getValue("AREA,,NUM,MAX", &number, text, &kind), 0);
    EXPECT_EQ(number, 2);
    double ignored;
    EXPECT_FALSE(geometryValue(model, {"AREA", "", "BOGUS"}, ignored));
    EXPECT_FALSE(geometryValue(model, {"NODE", "", "NUM", "MAX"}, ignored));
    // Both areas are selected after the reading, and aatt gives its material to the selected
    // areas, so area 1 changes from 1 to 7.
    ASSERT_EQ(host.run("aatt,7"), 0);
    EXPECT_EQ(model.findArea(1)->material, 7);
}

// A plot of more areas than a picture shows one by one: one path for the
// layer, boxes smaller than a pixel drawn as their pixel once.
TEST_F(Geometry, AplotOfManyAreasDrawsEachColourAsOnePath)
{
    std::ofstream file(dir / "many.hgf");
    for (int b = 0; b < 10001; ++b) {
        // A grid of 100 boxes a row, each 10 by 5 with gaps between them. Each box takes four
        // keypoint and four line numbers: box 101 starts at number 405 and lies at x 20, y 10.
        int k = b * 4 + 1, x = (b % 100) * 20, y = (b / 100) * 10;
        int xs[4] = {x, x + 10, x + 10, x}, ys[4] = {y, y, y + 5, y + 5};
        for (int i = 0; i < 4; ++i) file << "kpt," << k + i << "," << xs[i] << "," << ys[i] << ",0\n" << k + i << "\n";
        for (int i = 0; i < 4; ++i) {
            // The fourth line closes the ring by going back to the first corner.
            int j = (i + 1) % 4;
            file << "lcurv," << k + i << ",1," << k + i << "," << k + j << ",0,1\n" << k + i
                 << "\n1 2 0 4 2\n0 0 1 1\n" << xs[i] << " " << ys[i] << " 0\n" << xs[j] << " " << ys[j] << " 0\n";
        }
        file << "asurf," << b + 1 << ",1,1,4,0,1,0,1\n" << b + 1 << "\n0 4\n" << k << " " << k + 1 << " " << k + 2
             << " " << k + 3 << "\n1 2 2 0 4 4 2 2\n0 0 1 1\n0 0 1 1\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n";
    }
    file.close();
    ASSERT_TRUE(host.runFile((dir / "many.hgf").string()));
    ASSERT_EQ(host.geometry.areas().size(), 10001u);
    ASSERT_EQ(host.run("aplot"), 0);
    std::string svg = slurp(dir / "velkor001.svg");
    EXPECT_EQ(countOf(svg, "<path class=\"layer\""), 1u);
    EXPECT_EQ(countOf(svg, "<path class=\"area\""), 0u);
    EXPECT_NE(svg.find("AREAS: 10001"), std::string::npos);
    // About 200 bytes for each area at most, which a picture with a full outline for every box
    // would be likely to exceed.
    EXPECT_LT(svg.size(), 2000000u);
}

TEST_F(Geometry, AplotWritesOnePathPerAreaWithArcsHolesAndLegend)
{
    read("two_layers.hgf");
    ASSERT_EQ(host.run("aplot"), 0);
    EXPECT_NE(output().find("PLOT FILE: velkor001.svg\n"), std::string::npos) << output();
    std::string svg = slurp(dir / "velkor001.svg");
    // Two areas are few enough to be drawn one by one, so the class is area here and not layer.
    EXPECT_EQ(countOf(svg, "<path class=\"area\""), 2u);
    EXPECT_EQ(countOf(svg, " A "), 4u);   // the flash's quarter arcs
    EXPECT_NE(svg.find("METAL (mat 1)"), std::string::npos);
    EXPECT_NE(svg.find("POLY (mat 2)"), std::string::npos);
    // Each quarter arc of radius 5: the picture's radius, small-arc, and
    // the sweep that makes it bulge outwards.
    std::smatch arc;
    // The groups are the two radii and the sweep flag. The fixed 0 0 between them are the rotation
    // and the flag for the large arc, which a quarter circle must not set.
    ASSERT_TRUE(std::regex_search(svg, arc, std::regex(" A ([0-9.]+) ([0-9.]+) 0 0 ([01]) ")));
    EXPECT_EQ(arc[1], arc[2]);
    EXPECT_EQ(arc[3], "1");   // clockwise in the model: the writer's circle

    for (const char *offset : {"numoff,kp,10", "numoff,line,10", "numoff,area,1"})
        ASSERT_EQ(host.run(offset), 0);
    read("hole.hgf");
    // Leaves just the area of hole.hgf selected, so the second picture must hold a single path
    // although the model has three areas.
    ASSERT_EQ(host.run("cmsel,s,diff"), 0);
    ASSERT_EQ(host.run("aplot"), 0);
    svg = slurp(dir / "velkor002.svg");
    EXPECT_EQ(countOf(svg, "<path class=\"area\""), 1u);
    EXPECT_EQ(countOf(svg, "M "), 2u);   // the outer loop and the hole, one path
    // With the even-odd rule the inner loop stays unfilled whichever way round it runs.
    EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);

    ASSERT_EQ(host.run("lplot"), 0);
    ASSERT_EQ(host.run("kplot"), 0);
    // Plots are numbered through the session whatever their kind: aplot wrote 001 and 002, lplot
    // 003 and kplot 004.
    EXPECT_EQ(countOf(slurp(dir / "velkor004.svg"), "<circle class=\"kp\""), 10u);
    // Nothing is asked of these display commands except that the host accepts them with 0.
    EXPECT_EQ(host.run("/pnum,mat,1"), 0);
    EXPECT_EQ(host.run("/num,1"), 0);
    EXPECT_EQ(host.run("/view,1,1,1,1"), 0);
}

} // namespace
