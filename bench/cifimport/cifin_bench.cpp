// The whole ~CIFIN of large layouts as the plug-in does it: read, expand
// and write the neutral file. The host's side (reading the file back) is
// left out: the benchmark's host accepts every command and does nothing.
// Counters: shapes per second, bytes written per second, peak memory, and
// whether the neutral file is the one the import has always written (its
// checksum; a benchmark whose file differs fails).
//
// The writer alone is timed against the floor of writing the same number
// of bytes from memory into the page cache: writer_over_floor is the ratio.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench_layouts.h"
#include "cif_commands.h"
#include "cif_reader.h"
#include "geometry_build.h"
#include "import_state.h"
#include "neutral_writer.h"

namespace {

using namespace cifbench;

// neutralChecksum --
//   FNV-1a of a neutral file after its first line (which names the log file).
std::uint64_t neutralChecksum(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    bool firstLine = true;
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            unsigned char c = static_cast<unsigned char>(buffer[static_cast<size_t>(i)]);
            if (firstLine) {
                firstLine = c != '\n';
                continue;
            }
            hash = (hash ^ c) * 0x100000001b3ULL;
        }
    }
    return hash;
}

void simpleWrite(const std::string &path, const std::string &text)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// importWhole --
//   Runs ~CIFIN on a generated file /tmp/NAME.cif, writing the neutral file
//   there; the file must have the checksum given (its first line, and the
//   progress blocks, name the log file after NAME).
void importWhole(benchmark::State &state, const std::string &name, std::string cif, std::uint64_t checksum)
{
    std::string path = "/tmp/" + name + ".cif";
    if (!cif.empty()) simpleWrite(path, cif);
    cif = std::string();   // the plug-in's memory alone counts
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path("/tmp");
    std::string base = std::filesystem::path(path).stem().string();
    std::string command = "~CIFIN," + base + ",cif,/tmp";
    size_t shapes = 0;
    resetPeak();
    for (auto _ : state) {
        cifimport::cifin(command.c_str());
        shapes = static_cast<size_t>(cifimport::importState().areaNumber - 1);
    }
    double bytes = static_cast<double>(std::filesystem::file_size(base + ".hgf"));
    if (checksum != 0 && neutralChecksum(base + ".hgf") != checksum)
        state.SkipWithError("the neutral file is not the one expected");
    state.counters["shapes"] = static_cast<double>(shapes);
    state.counters["shapes_per_second"] =
        benchmark::Counter(static_cast<double>(shapes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes_per_second"] =
        benchmark::Counter(bytes * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
    std::filesystem::remove(base + ".hgf");
    std::filesystem::current_path(previous);
    std::remove(path.c_str());
}

void BM_CifinFlatMillionBoxes(benchmark::State &state)
{
    importWhole(state, "cifin_bench_flat", flatLayout(1000000), 0x3ab052dee5c4312bULL);
}
BENCHMARK(BM_CifinFlatMillionBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

// BM_CifinFlatFourMillionBoxes --
//   The plug-in's peak memory does not grow with the layout: it holds the
//   CIF records and one element's outlines at a time.
void BM_CifinFlatFourMillionBoxes(benchmark::State &state)
{
    // Four million boxes on a grid 2000 wide, written line by line: their
    // text held in memory would count more than the plug-in's whole peak.
    std::string path = "/tmp/cifin_bench_flat4.cif";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fputs("L CMF;\n", file);
    for (int i = 0; i < 4000000; i++) std::fprintf(file, "B 40 10 %d %d;\n", (i % 2000) * 50, (i / 2000) * 20);
    std::fputs("E\n", file);
    std::fclose(file);
    importWhole(state, "cifin_bench_flat4", "", 0);
}
BENCHMARK(BM_CifinFlatFourMillionBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CifinTenThousandPlacements(benchmark::State &state)
{
    importWhole(state, "cifin_bench_hier", hierarchicalLayout(100, 10000), 0xd11ffdda4f00be03ULL);
}
BENCHMARK(BM_CifinTenThousandPlacements)->Unit(benchmark::kMillisecond)->Iterations(1);

// BM_CifinRoutingWires --
//   A layout of routing wires (bench_layouts.h): what the fold test of
//   every wire of three points or more adds to an import.
void BM_CifinRoutingWires(benchmark::State &state)
{
    importWhole(state, "cifin_bench_wires", wiresLayout(routingWires(100000)), 0x995ba839938ef0e6ULL);
}
BENCHMARK(BM_CifinRoutingWires)->Unit(benchmark::kMillisecond)->Iterations(1);

// writeFloor --
//   Seconds to write `bytes` from a buffer of a megabyte into a new file.
double writeFloor(const std::string &path, double bytes)
{
    std::vector<char> block(1 << 20, 'x');
    auto start = std::chrono::steady_clock::now();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    for (double left = bytes; left > 0; left -= static_cast<double>(block.size()))
        std::fwrite(block.data(), 1, std::min(block.size(), static_cast<size_t>(left)), file);
    std::fclose(file);
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::remove(path.c_str());
    return seconds.count();
}

// BM_WriterFlatMillionBoxes --
//   The writer alone on the built geometry of the flat layout, between two
//   floors for the same bytes, side by side in one run. Each file is removed
//   as soon as it is measured, so that no run waits for the writing back of
//   another's pages.
void BM_WriterFlatMillionBoxes(benchmark::State &state)
{
    std::string path = writeFile(flatLayout(1000000));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path("/tmp");
    std::string base = std::filesystem::path(path).stem().string();
    cifimport::cifin(("~CIFIN," + base + ",cif,/tmp").c_str());   // the options and the file's size
    double bytes = static_cast<double>(std::filesystem::file_size(base + ".hgf"));
    std::filesystem::remove(base + ".hgf");
    // ~CIFIN releases the layout once it is written: build it again.
    cifimport::resetImport();
    std::FILE *cif = std::fopen(path.c_str(), "r");
    cifimport::readCifFile(cif, cifimport::importState());
    std::fclose(cif);
    cifimport::buildGeometry();
    std::string out = base + "_writer.hgf";
    double floorBefore = writeFloor(out, bytes);
    double writer = 0;
    for (auto _ : state) {
        cifimport::CifImportState &import = cifimport::importState();
        import.areaNumber = import.lineNumber = import.keypointNumber = 1;
        auto start = std::chrono::steady_clock::now();
        cifimport::NeutralFile file;
        file.create(out);
        cifimport::writeNeutralFile(file, base + "_hgf.out");
        if (!file.close()) state.SkipWithError("the neutral file could not be written");
        std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        writer = seconds.count();
        std::filesystem::remove(out);
    }
    double floor = (floorBefore + writeFloor(out, bytes)) / 2;
    state.counters["writer_s"] = writer;
    state.counters["floor_s"] = floor;
    state.counters["writer_over_floor"] = writer / floor;
    state.counters["bytes_per_second"] = bytes / writer;
    std::filesystem::current_path(previous);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriterFlatMillionBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
