// ascii85_test.cpp --
//
//	The byte encoding of precompiled images: the worked examples of real
//	files, round trips of every length, and each kind of bad text.

#include <gtest/gtest.h>

#include "tbc_ascii85.h"

namespace {

using tbc::DecodeStatus;

// Exercises the byte encoding in both directions. The decode helper runs tbc::decodeAscii85 over a
// whole string into a buffer of exactly count bytes, and hands back an empty string on failure, so
// a test that needs the reason passes a status pointer. Fixed pairs pin the format, a round trip
// covers the lengths below 200, and the parameterized cases expect one particular status for each
// bad text.
std::string decode(const std::string &text, std::size_t count, DecodeStatus *status = nullptr)
{
    std::string out(count, '\0');
    const char *p = text.data();
    DecodeStatus s =
        tbc::decodeAscii85(&p, text.data() + text.size(), reinterpret_cast<unsigned char *>(out.data()), count);
    if (status) *status = s;
    return s == DecodeStatus::Ok ? out : std::string();
}

TEST(Ascii85, DecodesTheExamplesOfRealFiles)
{
    // The explicit length 21 is needed because the data holds zero bytes. In the encoded form the
    // first z is a whole group of four zeros, the last z only the 21st byte.
    const std::string code("\x01\x00\x01\x01\x17\x03\x01\x00\x10\x01\x02\x62\x00\x00\x00\x00\x00\x00\x00\x01\x00", 21);
    EXPECT_EQ(decode("w0E<!<0*!!AQHK@zv*<<!z", 21), code);
    EXPECT_EQ(decode("-v", 1), "a");
    EXPECT_EQ(decode("R!", 1), "1");
    EXPECT_EQ(decode("'3!", 2), std::string("\x00\x06", 2));
}

TEST(Ascii85, EncodesWhatItDecodesAtEveryLength)
{
    for (std::size_t n = 0; n < 200; ++n) {
        std::string bytes;
        // Every fifth byte is zero; for n = 3 the bytes are 0, 40, 77.
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>((i * 37 + n) % 256 * (i % 5 != 0)));
        std::string text;
        tbc::encodeAscii85(reinterpret_cast<const unsigned char *>(bytes.data()), n, text);
        // Holds for n = 0 too: empty input still yields a line end.
        ASSERT_EQ(text.back(), '\n');
        for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            ASSERT_LE(end - at, 72u);
        }
        ASSERT_EQ(decode(text, n), bytes) << "length " << n;
    }
}

struct BadText {
    const char *name;
    std::string text;
    std::size_t count;
    DecodeStatus status;
};

void PrintTo(const BadText &text, std::ostream *out)
{
    *out << text.name;
}

class Ascii85Refuses : public testing::TestWithParam<BadText> {};

TEST_P(Ascii85Refuses, BadText)
{
    DecodeStatus status = DecodeStatus::Ok;
    decode(GetParam().text, GetParam().count, &status);
    EXPECT_EQ(status, GetParam().status);
}

// Five u digits of 84 make 85^5 - 1 = 4437053124, above the 32-bit limit of 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ascii85Refuses,
    testing::Values(BadText{"OpenBrace", "w0{<!", 4, DecodeStatus::BadCharacter},
                    BadText{"Dollar", "$!", 1, DecodeStatus::BadCharacter},
                    BadText{"Delete", "\x7f!", 1, DecodeStatus::BadCharacter},
                    BadText{"HighByte", "\xc3\xa9!", 1, DecodeStatus::BadCharacter},
                    BadText{"ZInsideGroup", "w0z", 4, DecodeStatus::MisplacedZ},
                    BadText{"GroupAbove32Bits", "uuuuu", 4, DecodeStatus::GroupTooLarge},
                    BadText{"TooShort", "w0E", 4, DecodeStatus::Truncated}),
    [](const testing::TestParamInfo<BadText> &info) { return std::string(info.param.name); });

} // namespace
