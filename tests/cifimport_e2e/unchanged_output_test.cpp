// The neutral files ~CIFIN writes and the models the simulated host builds
// from them, pinned by checksum: the existing CIF fixtures and generated
// layouts that reach every record kind (boxes at any angle, flashes, wires
// with arcs, wires of every ordinary shape that must not be taken for
// folded ones, polygons with holes, mirrored and scaled calls, fractional
// coordinates). A faster writer or reader must give the same bytes and the
// same model; a deliberate change of the format updates the table. (The
// fixtures nested and degenerate and the generated layouts hold wires that
// fold, closed rings and paths that cross themselves, which are written as
// the region they cover.)

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "cif_commands.h"
#include "model_digest.h"
#include "seeded_generator.h"
#include "sim_import.h"

namespace cife2e {
namespace {

namespace fs = std::filesystem;

using velkor_test::modelDigest;

std::uint64_t fileDigest(const fs::path &path)
{
    velkor_test::Digest d;
    std::string text = simtest::readFile(path);
    d.bytes(text.data(), text.size());
    return d.value;
}

// generatedLayout --
//   A layout of every element kind, from a seed: three layers, a symbol
//   placed rotated, mirrored and scaled, and coordinates the scale factor
//   makes fractional.
std::string generatedLayout(std::uint64_t seed)
{
    cifimport::test::SeededGenerator random(seed);
    auto coordinate = [&] { return std::to_string(random.below(20001) - 10000); };
    std::string text = "DS 7 " + std::to_string(1 + random.below(9)) + " " + std::to_string(1 + random.below(7)) + ";\n";
    const char *layers[] = {"CM", "CPG", "CAA"};
    for (int element = 0; element < 60; ++element) {
        text += std::string("L ") + layers[random.below(3)] + ";\n";
        switch (random.below(4)) {
        case 0:
            text += "B " + std::to_string(1 + random.below(900)) + " " + std::to_string(1 + random.below(900)) + " " +
                    coordinate() + " " + coordinate();
            if (random.below(2)) text += " " + std::to_string(random.below(21) - 10) + " " + std::to_string(random.below(21) - 10);
            text += ";\n";
            break;
        case 1:
            text += "R " + std::to_string(1 + random.below(700)) + " " + coordinate() + " " + coordinate() + ";\n";
            break;
        case 2: {
            text += "W " + std::to_string(2 + random.below(80));
            int points = 2 + random.below(4);
            for (int p = 0; p < points; ++p) text += " " + coordinate() + " " + coordinate();
            text += ";\n";
            break;
        }
        default: {
            int x = random.below(5000), y = random.below(5000), s = 100 + random.below(3000);
            text += "P " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + s) + " " +
                    std::to_string(y) + " " + std::to_string(x + s / 2) + " " + std::to_string(y + s) + " " +
                    std::to_string(x + s) + " " + std::to_string(y + s / 3) + ";\n";
            break;
        }
        }
    }
    text += "DF;\n";
    const char *placements[] = {"T 0 0", "R 0 1 T 5000 300", "M X T -4000 1200", "M Y R 3 4 T 777 -9191",
                                "R -1 -1 M X T 12345 678"};
    for (const char *placement : placements) text += std::string("C 7 ") + placement + ";\n";
    text += "L CM;\nB 123 45 678 -910;\nE\n";
    return text;
}

struct Case {
    const char *name;
    std::string cif;        // a fixture path below the source tree, or empty
    std::uint64_t seed;     // for a generated layout
    const char *options;    // after the file and extension fields
    std::uint64_t neutralFile;
    std::uint64_t model;
};

const Case kCases[] = {
    {"inverter", "tests/data/cifimport/inverter.cif", 0, "", 0x6aad8efb68e08306ULL, 0xd558ae16fe4b606fULL},
    {"platforms", "tests/data/cifimport/platforms.cif", 0, "", 0x5a6e3cd1434cdf2aULL, 0x21fbe06a240a259fULL},
    {"layers", "tests/data/cifimport_e2e/layers.cif", 0, "", 0x19fa19f1898aa4c4ULL, 0x8f8cdc784b2a047ULL},
    {"ordinary_wires", "tests/data/cifimport/ordinary_wires.cif", 0, "", 0x3d9536a40d6e6305ULL, 0xc1da5b61b3e21b6aULL},
    {"nested", "tests/fuzz_corpus/cif_import/nested.cif", 0, "", 0x36297b40ddb76717ULL, 0xd87c010d068f371bULL},
    {"degenerate", "tests/fuzz_corpus/cif_import/degenerate.cif", 0, "", 0x7ede716f6e7bcc97ULL, 0x6d1631d2d2098f92ULL},
    {"huge_scale", "tests/fuzz_corpus/cif_import/huge_scale.cif", 0, "", 0x93fbffeddaf25a81ULL, 0x7c0959511cd90b7fULL},
    {"generated_1", "", 1, "", 0xff4d2bc19ad63d70ULL, 0xbb6d69fcaf285eddULL},
    {"generated_2_scaled", "", 2, ",,0.37", 0xd6bede6fd03349b5ULL, 0xa5961763cbfdaa6dULL},
    {"generated_3_micro", "", 3, ",,0.001,250", 0xeda6e1cb1b388a4cULL, 0xc256f1582aafd44ULL},
    {"generated_4_large", "", 4, ",,1234.5678", 0x70f8d982b0ea8d4ULL, 0x9e7b3e08d5074fe5ULL},
    {"generated_5_verbose", "", 5, ",,3,,1", 0xd8e85e4defb3d0c3ULL, 0x65c34582de8f0a75ULL},
};

class UnchangedOutput : public SimImport, public ::testing::WithParamInterface<Case> {};

TEST_P(UnchangedOutput, SameNeutralFileAndModel)
{
    const Case &c = GetParam();
    std::string text = c.cif.empty() ? generatedLayout(c.seed) : simtest::readFile(fs::path(VELKOR_SOURCE_DIR) / c.cif);
    simtest::writeFile("layout.cif", text);
    host.run("/prep7");
    cifimport::cifin((std::string("~CIFIN,layout,cif") + c.options).c_str());
    EXPECT_EQ(fileDigest("layout.hgf"), c.neutralFile) << std::hex << fileDigest("layout.hgf");
    EXPECT_EQ(modelDigest(host), c.model) << std::hex << modelDigest(host);
    if (c.cif.empty()) {
        EXPECT_GT(host.geometry.areas().size(), 100u);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnchangedOutput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
} // namespace cife2e
