// Reading and expanding large layouts: a flat file of a million boxes and
// 10,000 placements of a 100-box cell. Both must grow linearly with the
// file and the expanded geometry; the counters give elements per second
// and the process's peak memory (which only grows: run one benchmark per
// process with --benchmark_filter to see each one's own peak).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_layouts.h"
#include "cif_reader.h"
#include "geometry_build.h"
#include "import_state.h"

namespace {

using namespace cifimport;
using namespace cifbench;

void importFile(benchmark::State &state, const std::string &path)
{
    size_t elements = 0;
    resetPeak();
    for (auto _ : state) {
        resetImport();
        std::FILE *cif = std::fopen(path.c_str(), "rb");
        readCifFile(cif, importState());
        std::fclose(cif);
        buildGeometry();
        elements = 0;
        for (const LayerGeometry &layer : importState().layerGeometry) {
            elements += layer.outlines.size() + layer.circles.size();
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["elements_per_second"] = benchmark::Counter(
        static_cast<double>(elements) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
    resetImport();
    std::remove(path.c_str());
}

void BM_FlatMillionBoxes(benchmark::State &state)
{
    importFile(state, writeFile(flatLayout(1000000)));
}
BENCHMARK(BM_FlatMillionBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TenThousandPlacements(benchmark::State &state)
{
    importFile(state, writeFile(hierarchicalLayout(100, 10000)));
}
BENCHMARK(BM_TenThousandPlacements)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
