// decimal_text.h --
//
//	Plain decimals ("-12.500000") read from text, eight characters at a
//	time: a little-endian load of eight characters, the count of the
//	digits it starts with, and their value by three multiplications, so
//	that a number costs no branch per character. Nearly every number of a
//	neutral file is one; the record readers of geometry_records.cpp and
//	geometry_record_scan.cpp share these, inline, as their inner loop.

#ifndef VELSIM_DECIMAL_TEXT_H
#define VELSIM_DECIMAL_TEXT_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velsim {

static_assert(std::endian::native == std::endian::little, "the digit scan loads characters little-endian");

namespace decimal_text {

// The most digits a plain decimal holds: below 2^53, so that the digits are
// an exact double.
constexpr long kMaxDigits = 15;

// The powers of ten up to kMaxDigits, whole and as doubles (all exact).
inline constexpr std::uint64_t kWholePowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                                 1000000000, 10000000000, 100000000000, 1000000000000,
                                                 10000000000000, 100000000000000, 1000000000000000};
inline constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                     1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// loadEight --
//   The eight characters from p, NULs (neither digits nor blanks) past end.
inline std::uint64_t loadEight(const char *p, const char *end)
{
    std::uint64_t chunk = 0;
    if (end - p >= 8) {
        std::memcpy(&chunk, p, 8);
        return chunk;
    }
    char tail[8] = {};
    if (p != end) std::memcpy(tail, p, static_cast<size_t>(end - p));   // an empty text may have no address
    std::memcpy(&chunk, tail, 8);
    return chunk;
}

// leadingDigits --
//   How many of the eight characters, from the first, are digits. A byte
//   below '0' borrows and one above '9' carries only into the bytes after
//   it, so the first that is not a digit is always flagged.
inline int leadingDigits(std::uint64_t chunk)
{
    std::uint64_t flags = ((chunk + 0x4646464646464646ULL) | (chunk - 0x3030303030303030ULL)) & 0x8080808080808080ULL;
    return flags == 0 ? 8 : std::countr_zero(flags) / 8;
}

// digitsValue --
//   The value of the first n (1 to 8) characters of chunk, all digits.
inline std::uint64_t digitsValue(std::uint64_t chunk, int n)
{
    std::uint64_t v = (chunk - 0x3030303030303030ULL) << (8 * (8 - n));   // leading zeros in front
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    return v;
}

// digitRun --
//   The end of the run of digits at p, their value in `digits` and their
//   number added to `count`; stops once the count is past kMaxDigits (the
//   value is then not kept).
inline const char *digitRun(const char *p, const char *end, std::uint64_t &digits, long &count)
{
    digits = 0;
    for (;;) {
        std::uint64_t chunk = loadEight(p, end);
        int n = leadingDigits(chunk);
        if (n == 0) return p;
        count += n;
        if (count > kMaxDigits) return p + n;
        digits = digits * kWholePowers[n] + digitsValue(chunk, n);
        p += n;
        if (n < 8) return p;
    }
}

} // namespace decimal_text

// decimalEnd --
//   The end of a plain decimal that starts at p (a minus, at most 15
//   digits, a point among or after them) and its value; null when p does
//   not start with one. What follows the number is not looked at.
//
//   The value is the library's conversion of the text: the digits and the
//   power of ten are exact doubles, so one division rounds correctly; a
//   fraction of zeros needs none, the whole part being the exact quotient.
inline const char *decimalEnd(const char *p, const char *end, double &value)
{
    using namespace decimal_text;
    bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t whole = 0, fraction = 0;
    long count = 0, decimals = 0;
    p = digitRun(p, end, whole, count);
    if (p != end && *p == '.') {
        const char *point = ++p;
        p = digitRun(p, end, fraction, count);
        decimals = p - point;
    }
    if (count == 0 || count > kMaxDigits) return nullptr;
    if (fraction == 0)
        value = static_cast<double>(whole);
    else
        value = static_cast<double>(whole * kWholePowers[decimals] + fraction) / kPowers[decimals];
    if (negative) value = -value;
    return p;
}

} // namespace velsim

#endif
