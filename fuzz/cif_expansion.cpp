// cif_expansion.cpp -- the build cost of a CIF import, for the fuzz targets.

#include "cif_expansion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "import_state.h"

namespace velfuzz {

namespace {

// ownCost --
//   Roughly the vertices the symbol's own elements give.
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

struct CostSearch {
    double limit;
    std::unordered_map<int32_t, std::size_t> byNumber;   // the first symbol of each number
    std::vector<double> known;                            // -1 until counted
    std::vector<char> open;
};

// expansionCost --
//   The cost of the expansion of a symbol, counted once per symbol; calls of
//   open symbols (recursion, which the expansion skips) cost nothing. Capped
//   at the limit, so counting ends soon.
double expansionCost(std::size_t index, CostSearch &search)
{
    if (search.known[index] >= 0) return search.known[index];
    const cifimport::CifSymbol &symbol = cifimport::importState().symbols[index];
    search.open[index] = 1;
    double cost = std::min(ownCost(symbol), search.limit);
    for (const cifimport::CifCall &call : symbol.calls) {
        if (cost >= search.limit) break;
        // Each call costs a placement, even of a symbol with nothing in it.
        cost += 1.0;
        auto found = search.byNumber.find(call.symbolNumber);
        if (found == search.byNumber.end() || search.open[found->second]) continue;
        cost = std::min(cost + expansionCost(found->second, search), search.limit);
    }
    search.open[index] = 0;
    search.known[index] = cost;
    return cost;
}

} // namespace

bool cifExpansionFits(double limit)
{
    const auto &symbols = cifimport::importState().symbols;
    CostSearch search{limit, {}, {}, {}};
    for (std::size_t i = 0; i < symbols.size(); ++i) search.byNumber.emplace(symbols[i].number, i);
    search.known.assign(symbols.size(), -1.0);
    search.open.assign(symbols.size(), 0);
    return expansionCost(0, search) < limit;
}

} // namespace velfuzz
