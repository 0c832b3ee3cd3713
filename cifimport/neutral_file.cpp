// neutral_file.cpp --
//
//	Buffered, platform-independent formatting of the neutral file's
//	numbers. std::to_chars converts exactly as printf does in the C locale
//	for the same conversion and precision. Layout coordinates are mostly
//	whole numbers, whose printf forms are their digits: those take a short
//	path that gives the same text.

#include "neutral_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cifimport {

namespace {

// decimalLength --
//   The number of digits of v, below 10^8.
size_t decimalLength(std::uint32_t v)
{
    return 1 + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000) + (v >= 100000) + (v >= 1000000) +
           (v >= 10000000);
}

// eightDigits --
//   The eight digits of v (below 10^8, leading zeros kept) as the bytes of
//   a word, the first digit in its lowest byte: v is split into halves of
//   four digits, those into pairs and those into digits, each part in its
//   own lane of the word, the divisions by 100 and 10 done by multiplying
//   and shifting. No loop and no table: most numbers of the file are such.
std::uint64_t eightDigits(std::uint32_t v)
{
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t x = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
    std::uint64_t high = ((x * 10486) >> 20) & 0x0000007f0000007fULL;
    x = high | ((x - high * 100) << 16);
    high = ((x * 103) >> 10) & 0x000f000f000f000fULL;
    x = high | ((x - high * 10) << 8);
    return x | 0x3030303030303030ULL;
}

// writeDecimal --
//   The digits of value at p, which has room for eight bytes after the
//   sign however short the number; returns their end. Below 10^8 in one
//   word, else two at a time from the last.
char *writeDecimal(char *p, long long value)
{
    unsigned long long v = static_cast<unsigned long long>(value);
    if (value < 0) {
        *p++ = '-';
        v = 0 - v;
    }
    if (v < 100000000) {
        size_t length = decimalLength(static_cast<std::uint32_t>(v));
        std::uint64_t digits = eightDigits(static_cast<std::uint32_t>(v)) >> (8 * (8 - length));
        std::memcpy(p, &digits, sizeof digits);
        return p + length;
    }
    static const char pairs[] = "0001020304050607080910111213141516171819"
                                "2021222324252627282930313233343536373839"
                                "4041424344454647484950515253545556575859"
                                "6061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    static const unsigned long long powers[] = {
        10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL,
        10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
        1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL,
        10000000000000000000ULL};
    int digits = 9;
    while (digits < 20 && v >= powers[digits - 1]) ++digits;
    char *end = p + digits;
    char *q = end;
    while (v >= 100) {
        unsigned long long pair = v % 100;
        v /= 100;
        q -= 2;
        std::memcpy(q, pairs + 2 * pair, 2);
    }
    if (v >= 10) {
        q -= 2;
        std::memcpy(q, pairs + 2 * v, 2);
    } else {
        *--q = static_cast<char>('0' + v);
    }
    return end;
}

// sixDigits --
//   The six digits of fraction (below 10^6, leading zeros kept) in the low
//   six bytes of a word, the first in the lowest; the two high bytes zero.
std::uint64_t sixDigits(long long fraction)
{
    return eightDigits(static_cast<std::uint32_t>(fraction)) >> 16;
}

// wholeDigits --
//   The digits of a whole number whose magnitude stays below limit, or 0
//   when value is not such a number (then the caller formats it in full).
size_t wholeDigits(double value, double limit, char *digits)
{
    if (!(std::fabs(value) < limit) || value != std::trunc(value)) return 0;
    if (value == 0.0 && std::signbit(value)) return 0;   // printf writes "-0"
    return static_cast<size_t>(writeDecimal(digits, static_cast<long long>(value)) - digits);
}

// A value with at most six decimals as its digits: the sign, the whole
// part and the millionths. When value * 1e6 rounds to a whole number below
// 2^52, the value lies within a quarter millionth of it (relatively within
// 2^-53), so printf's rounding to six decimals, or to fewer significant
// digits than the millionths hold, gives exactly these digits.
struct SixDecimals {
    bool negative;
    long long whole;
    long long fraction;
};

bool sixDecimals(double value, SixDecimals &d)
{
    double scaled = value * 1e6;
    if (!(std::fabs(scaled) < 4503599627370496.0) || scaled != std::trunc(scaled)) return false;
    long long n = static_cast<long long>(std::fabs(scaled));
    d = {std::signbit(value), n / 1000000, n % 1000000};
    return true;
}

// shortGeneral --
//   %.<p>g of a value with at most six decimals whose significant digits
//   fit the precision and whose exponent needs no e-form; 0 otherwise (out
//   may then hold anything).
size_t shortGeneral(double value, int precision, char *out)
{
    SixDecimals d;
    if (!sixDecimals(value, d) || (d.whole == 0 && d.fraction == 0)) return 0;
    // The millionths as digits, and each digit's value in its byte: the
    // highest byte that is not zero is the last decimal written, the
    // lowest the first significant one of a value below 1.
    std::uint64_t fraction = sixDigits(d.fraction);
    std::uint64_t values = fraction ^ 0x303030303030ULL;
    int decimals = values == 0 ? 0 : (63 - std::countl_zero(values)) / 8 + 1;
    char *p = out;
    if (d.negative) *p++ = '-';
    int exponent, significant;
    if (d.whole != 0) {
        char *end = writeDecimal(p, d.whole);
        int wholeLength = static_cast<int>(end - p);
        exponent = wholeLength - 1;
        significant = wholeLength + decimals;
        p = end;
    } else {
        int leadingZeros = std::countr_zero(values) / 8;
        exponent = -leadingZeros - 1;
        significant = decimals - leadingZeros;
        *p++ = '0';
    }
    if (significant > precision || exponent < -4 || exponent >= precision) return 0;
    if (decimals > 0) {
        *p++ = '.';
        std::memcpy(p, &fraction, sizeof fraction);
        p += decimals;
    }
    return static_cast<size_t>(p - out);
}

// tenToThe --
//   10 to the power p, for the precisions the file uses.
double tenToThe(int p)
{
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    return p >= 0 && p < 18 ? powers[p] : 0.0;
}


} // namespace

NeutralFile::~NeutralFile() { close(); }

bool NeutralFile::create(const std::string &path)
{
    close();
    file_ = std::fopen(path.c_str(), "w");
    // Not zeroed: only what is written is read, and a megabyte cleared for
    // every import costs more than the writing of a small one.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kCapacity);
    length_ = 0;
    failed_ = false;
    error_ = 0;
    // The buffer here is the only one: each flush reaches the system, which
    // reports a full disk at once.
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
    return file_ != nullptr;
}

bool NeutralFile::close()
{
    if (file_ == nullptr) return !failed_;
    flush();
    errno = 0;
    if (std::fclose(file_) != 0) fail();
    file_ = nullptr;
    return !failed_;
}

std::string NeutralFile::failure() const
{
    return error_ != 0 ? std::strerror(error_) : "the write failed";
}

void NeutralFile::fail()
{
    if (!failed_) error_ = errno;
    failed_ = true;
}

// Once a write has failed nothing more is written: the file is not whole.
void NeutralFile::flush()
{
    if (length_ > 0 && file_ != nullptr && !failed_) {
        errno = 0;
        if (std::fwrite(buffer_.get(), 1, length_, file_) != length_) fail();
    }
    length_ = 0;
}

void NeutralFile::appendField(const char *digits, size_t length, int width)
{
    size_t blanks = width > 0 && length < static_cast<size_t>(width) ? static_cast<size_t>(width) - length : 0;
    char *p = reserve(blanks + length);
    std::memset(p, ' ', blanks);
    commit(putText(p + blanks, {digits, length}));
}

NeutralFile &NeutralFile::text(std::string_view text)
{
    if (text.size() > kCapacity - kMoveReach) {
        flush();
        errno = 0;
        if (file_ != nullptr && !failed_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
        return *this;
    }
    commit(putText(reserve(text.size()), text));
    return *this;
}

void NeutralFile::remember(RecentNumber &recent, long value)
{
    recent.value = value;
    recent.length = static_cast<unsigned char>(writeDecimal(recent.digits, value) - recent.digits);
}

char *NeutralFile::putField(char *p, long value, int width)
{
    const RecentNumber &recent = digitsOf(value);
    size_t length = recent.length;
    if (width <= static_cast<int>(length)) return putShort<sizeof recent.digits>(p, recent.digits, length);
    size_t blanks = static_cast<size_t>(width) - length;
    // Narrow fields (the loop rows of the areas are nine wide) are built
    // with moves of fixed length, within the reach of a put.
    constexpr size_t kBlankMove = 48;
    if (blanks + sizeof recent.digits <= kBlankMove) {
        std::memset(p, ' ', kBlankMove);
        std::memcpy(p + blanks, recent.digits, sizeof recent.digits);
        return p + blanks + length;
    }
    std::memset(p, ' ', blanks);
    return putText(p + blanks, {recent.digits, length});
}

NeutralFile &NeutralFile::integer(long value, int width)
{
    commit(putField(reserve(std::max<size_t>(kIntegerLength, width > 0 ? static_cast<size_t>(width) : 0)), value,
                    width));
    return *this;
}

NeutralFile &NeutralFile::general(double value) { return general(value, 0, 6); }

NeutralFile &NeutralFile::general(double value, int width, int precision)
{
    char digits[kNumberTextLimit];
    appendField(digits, formatGeneral(value, precision, digits), width);
    return *this;
}

NeutralFile &NeutralFile::fixed(double value)
{
    char digits[kNumberTextLimit];
    appendField(digits, formatFixed(value, digits), 0);
    return *this;
}

size_t NeutralFile::formatGeneral(double value, int precision, char *out)
{
    // %.<p>g writes a whole number of at most p digits as its digits.
    size_t length = wholeDigits(value, tenToThe(precision), out);
    if (length == 0) length = shortGeneral(value, precision, out);
    if (length == 0)
        length = static_cast<size_t>(
            std::to_chars(out, out + kNumberTextLimit, value, std::chars_format::general, precision).ptr - out);
    return length;
}

size_t NeutralFile::formatFixed(double value, char *out)
{
    SixDecimals d;
    if (sixDecimals(value, d)) {
        char *p = out;
        if (d.negative) *p++ = '-';
        p = writeDecimal(p, d.whole);
        *p++ = '.';
        std::uint64_t fraction = sixDigits(d.fraction);
        std::memcpy(p, &fraction, sizeof fraction);
        return static_cast<size_t>(p + 6 - out);
    }
    // %f of the largest doubles needs over 300 digits.
    return static_cast<size_t>(
        std::to_chars(out, out + kNumberTextLimit, value, std::chars_format::fixed, 6).ptr - out);
}

size_t NeutralFile::formatExactGeneral(double value, char *out)
{
    size_t length = wholeDigits(value, 1e6, out);
    if (length > 0) return length;
    length = formatGeneral(value, 6, out);
    double back = 0.0;
    std::from_chars(out, out + length, back);
    if (back != value && !std::isnan(value))
        length = static_cast<size_t>(std::to_chars(out, out + kNumberTextLimit, value).ptr - out);
    return length;
}

} // namespace cifimport
