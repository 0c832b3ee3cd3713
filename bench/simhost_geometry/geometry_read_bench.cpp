// geometry_read_bench.cpp --
//
//	The simulated host reading a neutral geometry file of many boxes (four
//	keypoints, four lines and an area each, about 850 bytes, in the
//	layout import's format) and plotting it. Counters: areas and bytes per
//	second, and the process's peak memory, which only grows: run one
//	benchmark per process (--benchmark_filter) to see each one's own peak.
//	The model read must have the digest it has always had.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model_digest.h"
#include "sim_host.h"

namespace {

double peakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// writeBoxes --
//   Writes boxes 10 by 5 on a grid, numbered as the import numbers them.
std::string writeBoxes(long boxes)
{
    std::string path = "/tmp/simhost_geometry_bench_" + std::to_string(getpid()) + ".hgf";
    std::FILE *f = std::fopen(path.c_str(), "w");
    std::fputs("/aux15\nasel,u,,,all\nlsel,u,,,all\nksel,u,,,all\n", f);
    for (long b = 0; b < boxes; ++b) {
        double x0 = static_cast<double>(b % 1000) * 20, y0 = static_cast<double>(b / 1000) * 10;
        double xs[4] = {x0, x0 + 10, x0 + 10, x0}, ys[4] = {y0, y0, y0 + 5, y0 + 5};
        long k = b * 4 + 1;
        for (int i = 0; i < 4; ++i)
            std::fprintf(f, "kpt,%ld,%g,%g,%g\n%ld\n", k + i, xs[i], ys[i], 0.0, k + i);
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            std::fprintf(f, "lcurv,%ld,1,%ld,%ld,0,1\n%ld\n1    2    0    4    2\n0.00    0.00    1.00    1.00\n"
                            "%f   %f   %f\n%f   %f   %f\n",
                         k + i, k + i, k + j, k + i, xs[i], ys[i], 0.0, xs[j], ys[j], 0.0);
        }
        std::fprintf(f, "asurf,%ld,1,1,4,0,1,0,1\n%ld\n%9d %9d\n%9ld %9ld %9ld %9ld \n1 2 2 0 4 4 2 2\n"
                        "0.0 0.0 1.0 1.0\n0.0 0.0 1.0 1.0\n",
                     b + 1, b + 1, 0, 4, k, k + 1, k + 2, k + 3);
        double X0 = x0 - std::abs(0.25 * x0), Y0 = y0 - std::abs(0.25 * y0);
        double X1 = (x0 + 10) + std::abs(0.25 * (x0 + 10)), Y1 = (y0 + 5) + std::abs(0.25 * (y0 + 5));
        std::fprintf(f, "%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n%16.9g %16.9g %16.9g\n",
                     X0, Y0, 0.0, X1, Y0, 0.0, X0, Y1, 0.0, X1, Y1, 0.0);
    }
    std::fputs("cm,a_box,area\ncm,l_box,line\ncm,k_box,kp\ncmgrp,box,a_box,l_box,k_box\nallsel\n", f);
    std::fclose(f);
    return path;
}

// A host whose output goes nowhere, so the benchmark measures the model.
struct QuietHost {
    QuietHost()
    {
        std::string error;
        host.redirectOutput("/dev/null", false, error);
    }
    velsim::SimHost host{velsim::SimOptions{}};
};

// The digest of the model each file gives (model_digest.h): a faster
// reader must build the same model.
std::uint64_t expectedDigest(long boxes)
{
    switch (boxes) {
    case 100000: return 0x9671670853423a1cULL;
    case 1000000: return 0xb2540e2f28ed5432ULL;
    default: return 0;
    }
}

void BM_ReadBoxes(benchmark::State &state)
{
    long boxes = state.range(0);
    std::string path = writeBoxes(boxes);
    double bytes = static_cast<double>(std::filesystem::file_size(path));
    size_t areas = 0;
    std::uint64_t digest = 0;
    for (auto _ : state) {
        QuietHost quiet;
        quiet.host.runFile(path);
        state.PauseTiming();
        areas = quiet.host.geometry.areas().size();
        digest = velkor_test::modelDigest(quiet.host);
        state.ResumeTiming();
    }
    if (areas != static_cast<size_t>(boxes))
        state.SkipWithError("not every area was read");
    else if (digest != expectedDigest(boxes))
        state.SkipWithError("the model is not the one the host has always built");
    std::remove(path.c_str());
    state.counters["areas_per_second"] =
        benchmark::Counter(static_cast<double>(boxes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes_per_second"] = benchmark::Counter(bytes * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ReadBoxes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// BM_RecordAndPlotBoxes --
//   What the import asks of the host after reading: record the layer's
//   materials (*vget over every area) and plot.
void BM_RecordAndPlotBoxes(benchmark::State &state)
{
    long boxes = state.range(0);
    std::string path = writeBoxes(boxes);
    QuietHost quiet;
    velsim::SimHost &host = quiet.host;
    host.runFile(path);
    std::remove(path.c_str());
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path("/tmp");
    for (auto _ : state) {
        host.run("*get,_nma,area,,num,max");
        host.run("*dim,_cifam,,_nma");
        host.run("*dim,_cifmsk,,_nma");
        host.run("*vget,_cifmsk(1),area,1,asel");
        host.run("*vmask,_cifmsk(1)");
        host.run("*vget,_cifam(1),area,1,attr,mat");
        host.run("aplot");
    }
    for (const auto &entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("velkor", 0) == 0 && entry.path().extension() == ".svg")
            std::filesystem::remove(entry.path());
    std::filesystem::current_path(previous);
    state.counters["areas_per_second"] =
        benchmark::Counter(static_cast<double>(boxes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RecordAndPlotBoxes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
