// host_arrays.h -- copying a host array parameter into doubles.

#ifndef CIFIMPORT_HOST_ARRAYS_H
#define CIFIMPORT_HOST_ARRAYS_H

#include <string>
#include <vector>

namespace cifimport {

// copyHostArray --
//   The first count values of a numeric host array; values the host does
//   not have read as 0. The buffer handed to the host is sized from the
//   host's own answer, so no host array can write past it.
std::vector<double> copyHostArray(const std::string &name, size_t count);

} // namespace cifimport

#endif
