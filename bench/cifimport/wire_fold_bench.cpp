// The fold test of wires alone, on the routing wires of BM_CifinRoutingWires
// (bench_layouts.h): nanoseconds per wire of three points or more to build
// its outline, for the quick proof, for the fold test with Clipper, and for
// the decision as the import makes it (the proof, then the fold test for
// the wires it does not clear); and the share of wires the proof clears.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench_layouts.h"
#include "wire_arcs.h"
#include "wire_clearance.h"
#include "wire_fold.h"
#include "wire_outline.h"

namespace {

using namespace cifimport;

struct BenchWire {
    std::vector<PlanePoint> path;
    double hw;
};

template <class Work>
double nanosecondsPerWire(const std::vector<BenchWire> &wires, Work work)
{
    auto start = std::chrono::steady_clock::now();
    for (const BenchWire &w : wires) work(w);
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(wires.size());
}

void BM_WireFoldDecision(benchmark::State &state)
{
    std::vector<BenchWire> wires;
    for (const cifbench::RoutingWire &r : cifbench::routingWires(100000)) {
        BenchWire w{{}, static_cast<double>(r.width) / 2};
        for (size_t i = 0; i + 1 < r.xy.size(); i += 2)
            w.path.push_back({static_cast<double>(r.xy[i]), static_cast<double>(r.xy[i + 1])});
        wires.push_back(std::move(w));
    }
    std::vector<WireShape> shapes(wires.size());
    long cleared = 0;
    long folded = 0;
    double shapeNs = 0, proofNs = 0, foldTestNs = 0, decisionNs = 0;
    for (auto _ : state) {
        size_t i = 0;
        shapeNs = nanosecondsPerWire(wires, [&](const BenchWire &w) { shapes[i++] = wireShape(w.path, 1.0, w.hw); });
        i = 0;
        cleared = 0;
        proofNs = nanosecondsPerWire(wires, [&](const BenchWire &w) {
            cleared += wireCannotFold(shapes[i++], w.path, 1.0, w.hw) ? 1 : 0;
        });
        i = 0;
        folded = 0;
        foldTestNs = nanosecondsPerWire(wires, [&](const BenchWire &w) {
            folded += wireOutlineFolds(shapes[i++].outline, chordsPerCircle(w.hw, w.path.size())) ? 1 : 0;
        });
        i = 0;
        long decided = 0;
        decisionNs = nanosecondsPerWire(wires, [&](const BenchWire &w) {
            decided += wireFolds(shapes[i++], w.path, 1.0, w.hw) ? 1 : 0;
        });
        if (decided != folded) state.SkipWithError("the decision differs from the fold test");
    }
    state.counters["shape_ns"] = shapeNs;
    state.counters["proof_ns"] = proofNs;
    state.counters["fold_test_ns"] = foldTestNs;
    state.counters["decision_ns"] = decisionNs;
    state.counters["cleared_share"] = static_cast<double>(cleared) / static_cast<double>(wires.size());
    state.counters["folded"] = static_cast<double>(folded);
}
BENCHMARK(BM_WireFoldDecision)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
