// cif_import_fuzz.cpp --
//
//	Fuzz target of the CIF import from the file on: the reader, geometry
//	construction (placements, wire outlines, polygon clean-up) and the
//	neutral file writer, which writes to /dev/null. The host is the
//	do-nothing backend, so the import's host output is dropped.
//
//	A hierarchy places its symbols as often as its calls multiply: ten
//	levels of two calls each place the bottom symbol 1024 times, and a few
//	hundred bytes of CIF describe more geometry than a run can build. That
//	is what the format means, not a fault, so inputs whose expansion
//	costs more than buildCostLimit are read but not built. The clean-up of
//	a polygon that crosses itself everywhere grows with about the cube of
//	its vertices (400 take seconds), so a polygon costs that much.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "backend.h"
#include "cif_reader.h"
#include "fuzz_support.h"
#include "geometry_build.h"
#include "import_state.h"
#include "neutral_file.h"
#include "neutral_writer.h"

namespace {

constexpr double buildCostLimit = 20000;

// Roughly the vertices the symbol's own elements give.
double ownCost(const cifimport::CifSymbol &symbol)
{
    double cost = 4.0 * static_cast<double>(symbol.boxes.size() + symbol.flashes.size());
    for (const cifimport::CifWire &wire : symbol.wires) cost += 4.0 * static_cast<double>(wire.path.size());
    for (const cifimport::CifPolygon &polygon : symbol.polygons) {
        double n = static_cast<double>(polygon.path.size());
        cost += n + n * n * n;
    }
    return cost;
}

// The cost of the expansion of the symbol, counted once per symbol;
// calls of open symbols (recursion, which the expansion skips) cost
// nothing. Capped at the limit, so counting ends soon.
double expansionCost(size_t index, const std::unordered_map<int32_t, size_t> &byNumber,
                        std::vector<double> &known, std::vector<char> &open)
{
    if (known[index] >= 0) return known[index];
    const cifimport::CifSymbol &symbol = cifimport::importState().symbols[index];
    open[index] = 1;
    double cost = std::min(ownCost(symbol), buildCostLimit);
    for (const cifimport::CifCall &call : symbol.calls) {
        if (cost >= buildCostLimit) break;
        // Each call costs a placement, even of a symbol with nothing in it.
        cost += 1.0;
        auto found = byNumber.find(call.symbolNumber);
        if (found == byNumber.end() || open[found->second]) continue;
        cost = std::min(cost + expansionCost(found->second, byNumber, known, open), buildCostLimit);
    }
    open[index] = 0;
    known[index] = cost;
    return cost;
}

bool expansionFits()
{
    const auto &symbols = cifimport::importState().symbols;
    std::unordered_map<int32_t, size_t> byNumber;
    for (size_t i = 0; i < symbols.size(); ++i) byNumber.emplace(symbols[i].number, i);
    std::vector<double> known(symbols.size(), -1.0);
    std::vector<char> open(symbols.size(), 0);
    return expansionCost(0, byNumber, known, open) < buildCostLimit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static velhost::Backend quietHost;
    velhost::setBackend(&quietHost);
    velfuzz::enterScratchDirectory();

    // fmemopen refuses an empty buffer; /dev/null is the empty file.
    std::FILE *cif = size > 0 ? fmemopen(const_cast<uint8_t *>(data), size, "r")
                              : std::fopen("/dev/null", "r");
    if (cif == nullptr) return 0;
    cifimport::importState().options = cifimport::ImportOptions{};
    cifimport::resetImport();
    cifimport::readCifFile(cif);
    if (!expansionFits()) return 0;
    cifimport::buildGeometry();
    cifimport::NeutralFile output;
    if (output.create("/dev/null")) {
        cifimport::writeNeutralFile(output, "import_hgf.out");
        output.close();
    }
    return 0;
}
