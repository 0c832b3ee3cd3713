// Polygon clean-up of polygons of 10 to 10,000 corners (spiky ones up to
// 100,000), with every edge pair tested and with the indexes. Splitting
// tests every pair in the plain pass, so its time grows with the square
// of the corner count; the indexes keep the same result and test only
// pairs that lie near each other, so that the time grows with the corner
// count and the meetings, not with the length of the edges.
//
// Three shapes: a simple star-shaped polygon, a keyhole polygon (the
// same outside, a cut in to a round hole, around it and back along the
// cut), which gives touching points, edges that run back over each other
// and a second loop, and a spiky star whose radius swings between half
// and all of its size from corner to corner, so that long edges pass
// close to many others. And a comb of tall thin teeth with a bar across
// them at their foot: every tooth edge is split there, and the long
// pieces above crowd together in every cell of the tall grid.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "layer_geometry.h"
#include "polygon_cleanup.h"

namespace {

using namespace cifimport;

OutlineVertex vertexAt(double angle, double radius)
{
    OutlineVertex v;
    v.x = std::round(radius * std::cos(angle));
    v.y = std::round(radius * std::sin(angle));
    return v;
}

enum class Shape { smooth, keyhole, spiky };

// starPolygon --
//   Corners around a circle at radii that vary by a deterministic rule;
//   with a hole, seven tenths of the corners go outside and the rest round
//   the hole.
Outline starPolygon(int corners, Shape shape)
{
    bool keyhole = shape == Shape::keyhole;
    const double fullTurn = 6.283185307179586;
    int outside = keyhole ? corners * 7 / 10 : corners;
    Outline outline;
    std::uint64_t seed = 12345;
    for (int k = 0; k < outside; ++k) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        double swing = shape == Shape::spiky ? static_cast<double>(seed >> 47) : static_cast<double>(seed >> 52);
        double radius = 100000.0 + swing;
        outline.vertices.push_back(vertexAt(fullTurn * k / outside, radius));
    }
    if (keyhole) {
        int around = corners - outside - 1;
        outline.vertices.push_back(outline.vertices.front());
        for (int k = 0; k < around; ++k) {
            outline.vertices.push_back(vertexAt(-fullTurn * k / around, 50000.0));
        }
        outline.vertices.push_back(vertexAt(0, 50000.0));
    }
    return outline;
}

// combWithBar --
//   A comb of the given number of teeth, a unit wide and a million high,
//   one unit apart, with a bar across them five units above their foot:
//   4 x teeth + 3 corners, 2 x teeth crossings.
Outline combWithBar(int teeth)
{
    Outline outline;
    auto add = [&outline](double x, double y) {
        OutlineVertex v;
        v.x = x;
        v.y = y;
        outline.vertices.push_back(v);
    };
    for (int k = 0; k < teeth; ++k) {
        add(4.0 * k, 0);
        add(4.0 * k + 1, 1e6);
        add(4.0 * k + 2, 1e6);
        add(4.0 * k + 3, 0);
    }
    add(4.0 * teeth + 1, 5);
    add(-1, 5);
    add(-1, -5);
    return outline;
}

void cleanUp(benchmark::State &state, SplitSearch search, const Outline &polygon)
{
    std::size_t vertices = 0;
    std::size_t loops = 0;
    for (auto _ : state) {
        Outline outline = polygon;
        cleanPolygon(outline, search);
        vertices = outline.vertices.size();
        loops = 0;
        for (const OutlineVertex &v : outline.vertices) {
            loops += v.loopStart ? 1 : 0;
        }
        benchmark::DoNotOptimize(outline.vertices.data());
    }
    state.counters["loops"] = static_cast<double>(loops);
    state.counters["vertices_out"] = static_cast<double>(vertices);
    state.SetComplexityN(state.range(0));
}

void cleanUp(benchmark::State &state, SplitSearch search, Shape shape)
{
    cleanUp(state, search, starPolygon(static_cast<int>(state.range(0)), shape));
}

void BM_SimpleEveryPair(benchmark::State &state)
{
    cleanUp(state, SplitSearch::everyPair, Shape::smooth);
}
void BM_SimpleBoxIndex(benchmark::State &state)
{
    cleanUp(state, SplitSearch::boxIndex, Shape::smooth);
}
void BM_KeyholeEveryPair(benchmark::State &state)
{
    cleanUp(state, SplitSearch::everyPair, Shape::keyhole);
}
void BM_KeyholeBoxIndex(benchmark::State &state)
{
    cleanUp(state, SplitSearch::boxIndex, Shape::keyhole);
}

void BM_SpikyBoxIndex(benchmark::State &state)
{
    cleanUp(state, SplitSearch::boxIndex, Shape::spiky);
}

void BM_CombWithBarEveryPair(benchmark::State &state)
{
    cleanUp(state, SplitSearch::everyPair, combWithBar(static_cast<int>(state.range(0))));
}
void BM_CombWithBarBoxIndex(benchmark::State &state)
{
    cleanUp(state, SplitSearch::boxIndex, combWithBar(static_cast<int>(state.range(0))));
}

void polygonSizes(benchmark::internal::Benchmark *b)
{
    b->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SimpleEveryPair)->Apply(polygonSizes)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_SimpleBoxIndex)->Apply(polygonSizes)->Complexity();
BENCHMARK(BM_KeyholeEveryPair)->Apply(polygonSizes)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_KeyholeBoxIndex)->Apply(polygonSizes)->Complexity();
BENCHMARK(BM_SpikyBoxIndex)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
// 450 teeth: 900 crossings, just below the limit on splits.
BENCHMARK(BM_CombWithBarEveryPair)->Arg(100)->Arg(450)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombWithBarBoxIndex)->Arg(100)->Arg(450)->Unit(benchmark::kMillisecond);

}  // namespace
