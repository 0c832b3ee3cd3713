// input_bench.cpp --
//
//	/inp of files of many lines. Each run reports lines per second and the
//	process's peak resident memory (max_rss_kb, read with getrusage): it
//	stays the same from 100,000 to 2,000,000 lines because the file is read
//	as a stream, one buffer at a time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "sim_host.h"

namespace {

// macroOf --
//   A macro of `lines` assignments, written once per size.
std::string macroOf(long lines)
{
    std::string path = "/tmp/velkor-sim-input-bench-" + std::to_string(lines) + ".mac";
    std::FILE *file = std::fopen(path.c_str(), "w");
    for (long i = 0; i < lines; ++i) std::fprintf(file, "N = %ld + 1\n", i);
    std::fclose(file);
    return path;
}

void runLongInput(benchmark::State &state)
{
    long lines = state.range(0);
    std::string path = macroOf(lines);
    velsim::SimHost host(velsim::SimOptions{});
    host.run("/nopr");
    for (auto _ : state) host.run("/inp," + path);
    std::remove(path.c_str());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

BENCHMARK(runLongInput)->Arg(100000)->Arg(2000000)->Unit(benchmark::kMillisecond);

} // namespace
