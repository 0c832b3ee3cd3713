// import_state.cpp --
//
//	The one import state of the library and its reset at the start of an
//	import.

#include "import_state.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void releaseLayout()
{
    CifImportState &state = importState();
    CifImportState released;
    released.options = state.options;
    released.areaNumber = state.areaNumber;
    released.lineNumber = state.lineNumber;
    released.keypointNumber = state.keypointNumber;
    state = std::move(released);
#ifdef __GLIBC__
    // A million outlines are a million small blocks: freed, they stay with
    // the process until the heap is trimmed.
    malloc_trim(0);
#endif
}

} // namespace cifimport
