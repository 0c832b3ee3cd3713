// tbc_ascii85.cpp --
//
//	Encoder and strict decoder of the byte sequences in precompiled
//	script images. The decoder checks every character against the
//	alphabet as an unsigned value, so no input byte can index outside
//	its table, and never writes more bytes than asked for.

#include "tbc_ascii85.h"

#include <array>
#include <cstdint>

namespace tbc {
namespace {

// Digit values 0-84 in order; the five characters special to Tcl are
// replaced by v, w, x, y and |.
const char kDigits[] =
    "!v#w%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZxy|^_`abcdefghijklmnopqrstu";

const std::size_t kLineLength = 72;

// digitTable --
//   Digit value by character, -1 for characters outside the alphabet.
const std::array<signed char, 256> &digitTable()
{
    static const std::array<signed char, 256> table = [] {
        std::array<signed char, 256> t;
        t.fill(-1);
        for (int i = 0; i < 85; ++i) t[static_cast<unsigned char>(kDigits[i])] = static_cast<signed char>(i);
        return t;
    }();
    return table;
}

bool isSeparator(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

DecodeStatus decodeAscii85(const char **pos, const char *end, unsigned char *out, std::size_t count)
{
    const std::array<signed char, 256> &digitValue = digitTable();
    const char *p = *pos;
    std::size_t remaining = count;
    std::size_t at = 0;
    auto failure = [&](DecodeStatus status) {
        *pos = p;
        return status;
    };
    while (remaining > 0) {
        // The common case: five digits in a row make four bytes.
        if (remaining >= 4 && end - p >= 5) {
            std::uint64_t value = 0;
            bool plain = true;
            for (int k = 4; k >= 0 && plain; --k) {
                int d = digitValue[static_cast<unsigned char>(p[k])];
                plain = d >= 0;
                value = value * 85 + static_cast<std::uint64_t>(d);
            }
            if (plain && value <= 0xffffffffu) {
                for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(value >> (8 * i));
                p += 5;
                remaining -= 4;
                continue;
            }
        }
        std::size_t groupBytes = remaining < 4 ? remaining : 4;
        std::size_t groupDigits = groupBytes + 1;
        std::uint64_t value = 0;
        std::uint64_t scale = 1;
        std::size_t have = 0;
        while (have < groupDigits) {
            while (p < end && isSeparator(static_cast<unsigned char>(*p))) ++p;
            if (p >= end) return failure(DecodeStatus::Truncated);
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == 'z') {
                if (have != 0) return failure(DecodeStatus::MisplacedZ);
                ++p;
                break;
            }
            int d = digitValue[c];
            if (d < 0) return failure(DecodeStatus::BadCharacter);
            value += static_cast<std::uint64_t>(d) * scale;
            scale *= 85;
            ++have;
            ++p;
        }
        // The omitted high digits of a short group are zero, so its value
        // fits its bytes.
        if ((value >> (8 * groupBytes)) != 0) return failure(DecodeStatus::GroupTooLarge);
        for (std::size_t i = 0; i < groupBytes; ++i) out[at++] = static_cast<unsigned char>(value >> (8 * i));
        remaining -= groupBytes;
    }
    *pos = p;
    return DecodeStatus::Ok;
}

void encodeAscii85(const unsigned char *bytes, std::size_t count, std::string &out)
{
    std::size_t column = 0;
    auto put = [&](char c) {
        out.push_back(c);
        if (++column == kLineLength) {
            out.push_back('\n');
            column = 0;
        }
    };
    for (std::size_t i = 0; i < count; i += 4) {
        std::size_t groupBytes = count - i < 4 ? count - i : 4;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < groupBytes; ++k) {
            value |= static_cast<std::uint32_t>(bytes[i + k]) << (8 * k);
        }
        if (value == 0) {
            put('z');
            continue;
        }
        for (std::size_t k = 0; k <= groupBytes; ++k) {
            put(kDigits[value % 85]);
            value /= 85;
        }
    }
    if (column != 0 || count == 0) out.push_back('\n');
}

} // namespace tbc
