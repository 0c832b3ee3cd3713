// library_state.cpp -- the one instance of libVelTclTk's process-wide state.

#include "library_state.h"

namespace veltcl {

LibraryState &state()
{
    static LibraryState theState;
    return theState;
}

} // namespace veltcl
