// record_scan_test.cpp --
//
//	Records in the layout import's spelling are read in one pass over the
//	input's buffer; with a journal open every line goes through the record
//	commands instead. Both ways must give the same model (by digest), the
//	same messages and the same line numbers in them: for the fixtures, and
//	for a generated file of boxes and polygons spelt in every way the scan
//	takes or leaves to the commands, larger than the input's buffer so that
//	records lie across its end.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "case_name.h"
#include "model_digest.h"
#include "scratch_directory.h"
#include "sim_host.h"

namespace fs = std::filesystem;

namespace {

const std::string kDataDir = SIMHOST_GEOMETRY_DATA;

std::string slurp(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Reading {
    std::string output;
    std::uint64_t digest = 0;
    size_t keypoints = 0, curves = 0, areas = 0;
};

// readFile --
//   What a host makes of a file, with or without a journal, its output in
//   the scratch folder.
Reading readFile(const fs::path &dir, const std::string &path, bool journal)
{
    velsim::SimOptions options;
    if (journal) options.journalPath = (dir / "journal.txt").string();
    Reading reading;
    {
        velsim::SimHost host{options};
        std::string error;
        EXPECT_TRUE(host.redirectOutput((dir / "out.txt").string(), false, error)) << error;
        EXPECT_TRUE(host.runFile(path));
        host.run("/out");
        reading.digest = velkor_test::modelDigest(host);
        reading.keypoints = host.geometry.keypoints().size();
        reading.curves = host.geometry.curves().size();
        reading.areas = host.geometry.areas().size();
    }
    reading.output = slurp(dir / "out.txt");
    return reading;
}

void expectSameReading(const fs::path &dir, const std::string &path, size_t areas)
{
    Reading scanned = readFile(dir, path, false);
    Reading commanded = readFile(dir, path, true);
    EXPECT_EQ(scanned.digest, commanded.digest);
    EXPECT_EQ(scanned.keypoints, commanded.keypoints);
    EXPECT_EQ(scanned.curves, commanded.curves);
    EXPECT_EQ(scanned.areas, areas);
    EXPECT_EQ(scanned.areas, commanded.areas);
    EXPECT_EQ(scanned.output, commanded.output);
}

struct Fixture {
    const char *name;
    size_t areas;
};

class ScannedFixture : public ::testing::TestWithParam<Fixture> {
protected:
    velkor_test::ScratchDirectory scratch_{"record_scan_"};
};

TEST_P(ScannedFixture, ReadsAsTheRecordCommandsRead)
{
    expectSameReading(scratch_.path(), kDataDir + "/" + GetParam().name + ".hgf", GetParam().areas);
}

const Fixture kFixtures[] = {{"box", 1},        {"hole", 1},      {"two_layers", 2},   {"wire", 1},
                             {"missing_keypoint", 0}, {"open_loop", 0}, {"no_loops", 0}};

INSTANTIATE_TEST_SUITE_P(Fixtures, ScannedFixture, ::testing::ValuesIn(kFixtures), velkor_test::NameField());

// ---- A generated file of every spelling ----

std::string format(const char *pattern, double x, double y)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, x, y);
    return text;
}

// polygonText --
//   A polygon of `corners` vertices around (x, y) as the import writes it,
//   numbered from keypoint k, line k and area a.
std::string polygonText(long k, long a, int corners, double x, double y, double size)
{
    std::string text;
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < corners; ++i) {
        int side = corners == 4 ? i : i % 4;
        double dx = (side == 1 || side == 2) ? size : 0, dy = side >= 2 ? size / 2 : 0;
        at.push_back({x + dx + (corners == 4 ? 0 : i * 0.001), y + dy});
    }
    for (int i = 0; i < corners; ++i)
        text += "kpt," + std::to_string(k + i) + format(",%.17g,%.17g,0\n", at[i].first, at[i].second) +
                std::to_string(k + i) + "\n";
    for (int i = 0; i < corners; ++i) {
        int j = (i + 1) % corners;
        text += "lcurv," + std::to_string(k + i) + ",1," + std::to_string(k + i) + "," + std::to_string(k + j) +
                ",0,1\n" + std::to_string(k + i) + "\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n" +
                format("%f   %f   0.000000\n", at[i].first, at[i].second) +
                format("%f   %f   0.000000\n", at[j].first, at[j].second);
    }
    text += "asurf," + std::to_string(a) + ",1,1," + std::to_string(corners) + ",0,1,0,1\n" + std::to_string(a) +
            "\n" + format("%9.0f %9.0f\n", 0, corners);
    for (int i = 0; i < corners; ++i) {
        text += format("%9.0f ", static_cast<double>(k + i), 0);
        if ((i + 1) % 8 == 0 && i + 1 < corners) text += "\n";
    }
    text += "\n1 2 2 0 4 4 2 2\n0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n";
    const char *corner = "%16.9g %16.9g                0\n";
    text += format(corner, x - 1, y - 1) + format(corner, x + size + 1, y - 1) + format(corner, x - 1, y + size) +
            format(corner, x + size + 1, y + size);
    return text;
}

// replaceFirst --
//   The text with the first `from` after `after` turned into `to`.
std::string replaceFirst(std::string text, const std::string &from, const std::string &to, const std::string &after = "")
{
    size_t start = after.empty() ? 0 : text.find(after);
    size_t at = start == std::string::npos ? std::string::npos : text.find(from, start);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// spelling --
//   Polygon n, spelt in the n-th of the ways a file may hold it: taken by
//   the scan, left to the record commands, or refused by both.
std::string spelling(long n, long &k, long &a)
{
    double x = static_cast<double>(n % 37) * 13.25 - 200, y = static_cast<double>(n / 37) * 7.5 - 100;
    int corners = n % 11 == 5 ? 11 : 4;   // some loops wrap their lines over two rows
    std::string text = polygonText(k, a, corners, x, y, 4.125);
    std::string kp = std::to_string(k), area = std::to_string(a);
    switch (n % 19) {
    case 1: text = replaceFirst(text, format(",%.17g,", x, 0), ",-0,"); break;                 // a minus zero
    case 2: text = replaceFirst(text, ",0\n", ",1234567890.123456\n"); break;                 // 16 digits
    case 3: text = replaceFirst(text, ",0\n", ",123456789.012345\n"); break;                  // 15 digits
    case 4: text = replaceFirst(text, ",0\n", ",2.5e+01\n"); break;                           // an exponent
    case 5: text = replaceFirst(text, "   ", "\t", "lcurv,"); break;                          // a tab
    case 6: text = replaceFirst(text, "\n", "\r\n", "lcurv,"); break;                         // a carriage return
    case 7: text = replaceFirst(text, "\n1    2", "\n\n   \n1    2"); break;                  // blank data lines
    case 8: text = replaceFirst(text, "\n" + kp + "\n", "\n" + kp + ".0\n"); break;            // a number line with a point
    case 9: text = replaceFirst(text, "kpt," + kp + ",", "kpt,00" + kp + ","); break;         // leading zeros
    case 10: text = replaceFirst(text, "kpt,", "KPT,"); break;                                // another case
    case 11: text = text.substr(0, text.find("kpt,", 1)) + text; break;                      // a number in use
    case 12: text = replaceFirst(text, ",1,0,1\n", ",1,0,1 \n", "lcurv,"); break;             // a blank at the end
    case 13: text = replaceFirst(text, "   0.000000\n", "   0.000000   7\n", "lcurv,"); break; // a value too many
    case 14: {                                                                                // no loops
        size_t loops = text.find("\n", text.find("asurf,")) + 1 + area.size() + 1;
        text = replaceFirst(text.erase(loops, text.find("1 2 2 0") - loops), "asurf," + area + ",1,1,",
                            "asurf," + area + ",1,0,");
        break;
    }
    case 15: text = replaceFirst(text, "0.0 0.0 1.0 1.0\n", "0 0 1 1\n"); break;              // other knots
    case 16: text = replaceFirst(text, "\n" + area + "\n", "\n" + area + "\n" + std::string(70000, ' ') + "\n"); break;
    case 17: text = replaceFirst(text, "1    2    0    4    2", "1 2 0 4 2"); break;          // another header
    case 18: text = replaceFirst(text, "0.000000\n", "0.000000\n\n", "lcurv,"); break;      // a blank line between points
    default: break;
    }
    k += corners;
    a += 1;
    return text;
}

TEST(ScannedSpellings, ReadAsTheRecordCommandsRead)
{
    velkor_test::ScratchDirectory scratch{"record_scan_"};
    fs::path path = scratch.path() / "spellings.hgf";
    std::string text = "/aux15\nkpt,999999999,1,2,3\n999999999\nkpt,1000000000,1,2,3\n1000000000\n";
    long k = 1, a = 1;
    for (long n = 0; n < 3000; ++n) {
        text += spelling(n, k, a);
        if (n == 1500) text += "/com," + std::string(70000, 'x') + "\n";   // a line numbered in its warning
    }
    text += "cm,a_all,area\ncm,l_all,line\ncm,k_all,kp\ncmgrp,all,a_all,l_all,k_all\n";
    text += "lcurv," + std::to_string(k) + ",1,1,2,0,1\n" + std::to_string(k) + "\n1    2    0    4    2\n";   // cut short
    ASSERT_GT(text.size(), size_t{3} << 20);
    std::ofstream(path, std::ios::binary) << text;
    Reading scanned = readFile(scratch.path(), path.string(), false);
    EXPECT_GT(scanned.areas, 2000u);
    // The refusals of the file, each named as the record commands name it.
    for (const char *refusal : {"kpt,1000000000,1,2,3 rejected: the keypoint number is missing or invalid", "is already defined",
                                "a data line holds more values than the record needs", "has no loops",
                                "is longer than 65536 characters", "the record ends before its data does"})
        EXPECT_NE(scanned.output.find(refusal), std::string::npos) << refusal;
    expectSameReading(scratch.path(), path.string(), scanned.areas);
}

} // namespace
