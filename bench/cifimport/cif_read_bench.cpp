// Reading and expanding large layouts: a flat file of a million boxes and
// 10,000 placements of a 100-box cell. Both must grow linearly with the
// file and the expanded geometry; the counters give elements per second
// and the process's peak memory.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "cif_reader.h"
#include "geometry_build.h"
#include "import_state.h"

namespace {

using namespace cifimport;

std::string writeFile(const std::string &text)
{
    std::string path = "/tmp/cifimport_bench_" + std::to_string(text.size()) + ".cif";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

std::string flatLayout(int boxes)
{
    std::string text = "L CMF;\n";
    for (int i = 0; i < boxes; i++) {
        text += "B 40 10 " + std::to_string((i % 1000) * 50) + " " +
                std::to_string((i / 1000) * 20) + ";\n";
    }
    return text + "E\n";
}

std::string hierarchicalLayout(int cellBoxes, int placements)
{
    std::string text = "DS 1 100 2;\nL CMF;\n";
    for (int i = 0; i < cellBoxes; i++) {
        text += "B 40 10 " + std::to_string(i * 50) + " 0;\n";
    }
    text += "DF;\n";
    for (int i = 0; i < placements; i++) {
        text += "C 1 R 0 1 T " + std::to_string((i % 100) * 300) + " " +
                std::to_string((i / 100) * 300) + ";\n";
    }
    return text + "E\n";
}

double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void importFile(benchmark::State &state, const std::string &path)
{
    size_t elements = 0;
    for (auto _ : state) {
        resetImport();
        readCifFile(std::fopen(path.c_str(), "rb"));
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
