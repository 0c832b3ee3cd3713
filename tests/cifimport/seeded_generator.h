// seeded_generator.h --
//
//	The random numbers of the property tests: splitmix64, which gives the
//	same sequence on every platform and standard library, so a failing
//	case is found again by its index.

#ifndef CIFIMPORT_SEEDED_GENERATOR_H
#define CIFIMPORT_SEEDED_GENERATOR_H

#include <cstdint>

namespace cifimport::test {

class SeededGenerator {
public:
    explicit SeededGenerator(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // below --
    //   A number from 0 to n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

    // unit --
    //   A number from 0 up to (not including) 1, in steps of 2^-53.
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

private:
    std::uint64_t state_;
};

}  // namespace cifimport::test

#endif
