// import_state.cpp --
//
//	The one import state of the library and its reset at the start of an
//	import.

#include "import_state.h"

namespace cifimport {

CifImportState &importState()
{
    static CifImportState state;
    return state;
}

// Assigning a fresh state releases the previous import's memory, which
// clear() on the containers would keep.
void resetImport()
{
    CifImportState &state = importState();
    ImportOptions options = state.options;
    state = CifImportState{};
    state.options = options;
    state.symbols.emplace_back();
    state.currentSymbol = &state.symbols.front();
}

} // namespace cifimport
