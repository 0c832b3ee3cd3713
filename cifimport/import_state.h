// import_state.h --
//
//	The process-wide state of one CIF import: the reader's symbol and layer
//	lists, the layer geometry built from them, the placement stack, the
//	run's options and the entity counters of the neutral file. Everything
//	lives until the next import starts, which releases it all at once.

#ifndef CIFIMPORT_IMPORT_STATE_H
#define CIFIMPORT_IMPORT_STATE_H

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "cif_records.h"
#include "layer_geometry.h"

namespace cifimport {

struct ImportOptions {
    double scaleFactor = 1.0;     // sf, always positive
    double layerOffset = 1000.0;  // z distance between layers
    int verbosity = 0;
};

struct CifImportState {
    // Deques: elements keep their addresses while the lists grow.
    std::deque<CifSymbol> symbols;           // front() is topSymbol
    std::deque<CifLayer> layers;             // order of first appearance
    std::unordered_map<std::string, CifLayer *> layerByName;
    CifSymbol *currentSymbol = nullptr;
    CifLayer *currentLayer = nullptr;

    std::deque<LayerGeometry> layerGeometry; // order of first use in construction
    std::vector<Transform> placements;       // back() is the current placement
    // Worked out at a wire's first placement, for all of them.
    std::unordered_map<const CifWire *, WireFold> wireFolds;

    ImportOptions options;
    long areaNumber = 1;
    long lineNumber = 1;
    long keypointNumber = 1;
};

// importState --
//   The one state of the library.
CifImportState &importState();

// resetImport --
//   Releases the previous import's records and starts a new one: topSymbol
//   is the only and current symbol, no layers, no geometry, counters at 1.
//   The options are kept.
void resetImport();

// releaseLayout --
//   Releases the layout's records (symbols, layers, layer geometry) once the
//   neutral file holds them, and gives their memory back to the system, so
//   the host reads the file without the layout beside it. The options and
//   the entity counters stay.
void releaseLayout();

inline CifSymbol &topSymbol() { return importState().symbols.front(); }

} // namespace cifimport

#endif
