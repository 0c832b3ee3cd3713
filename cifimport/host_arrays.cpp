// host_arrays.cpp -- copying a host array parameter into doubles.

#include "host_arrays.h"

#include <algorithm>

#include "velkor_api.h"

namespace cifimport {

// Asks the host for the array's type and extent, reads the whole array, then trims or zero-pads it
// to count.
std::vector<double> copyHostArray(const std::string &name, size_t count)
{
    int type = -1;
    int hostCount = 0;
    int size = cVelGetVectInfo(name.c_str(), &type, &hostCount);
    std::vector<double> values;
    if ((type == 1 || type == 2) && hostCount > 0 && size > 0) {
        // The larger answer wins: hostCount 3 with size 80 gives 10 slots.
        size_t slots = std::max(static_cast<size_t>(hostCount),
                                static_cast<size_t>(size) / sizeof(double));
        values.assign(slots, 0.0);
        // A status above 1 discards anything partly written.
        if (cVelGetVect(values.data(), name.c_str()) > 1) values.assign(slots, 0.0);
    }
    values.resize(count, 0.0);
    return values;
}

} // namespace cifimport
