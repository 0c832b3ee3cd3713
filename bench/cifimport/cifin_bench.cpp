// The whole ~CIFIN of large layouts as the plug-in does it: read, expand
// and write the neutral file. The host's side (reading the file back) is
// left out: the benchmark's host accepts every command and does nothing.
// Counters: shapes per second, bytes written per second, peak memory.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "bench_layouts.h"
#include "cif_commands.h"
#include "import_state.h"

namespace {

using namespace cifbench;

// Runs ~CIFIN on a generated file in /tmp, writing the neutral file there.
void importWhole(benchmark::State &state, const std::string &cif)
{
    std::string path = writeFile(cif);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path("/tmp");
    std::string base = std::filesystem::path(path).stem().string();
    std::string command = "~CIFIN," + base + ",cif,/tmp";
    size_t shapes = 0;
    for (auto _ : state) {
        cifimport::cifin(command.c_str());
        shapes = static_cast<size_t>(cifimport::importState().areaNumber - 1);
    }
    double bytes = static_cast<double>(std::filesystem::file_size(base + ".hgf"));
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

void BM_CifinFlatMillionBoxes(benchmark::State &state) { importWhole(state, flatLayout(1000000)); }
BENCHMARK(BM_CifinFlatMillionBoxes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CifinTenThousandPlacements(benchmark::State &state)
{
    importWhole(state, hierarchicalLayout(100, 10000));
}
BENCHMARK(BM_CifinTenThousandPlacements)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
