// decimal_text_test.cpp --
//
//	The eight-at-a-time scan of plain decimals against the library's
//	conversion: the same value bit for bit, the same end, and no number
//	where the text is not a plain decimal of at most 15 digits. Hard cases
//	by hand (chunk borders, zeros, rounding, the bytes around the digits,
//	numbers that end their buffer) and random ones.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decimal_text.h"

namespace {

// expectLibraryValue --
//   decimalEnd on text alone in a buffer of its exact size (so that a read
//   past it is caught by the sanitizers), then with a blank after it.
void expectLibraryValue(const std::string &text, bool number)
{
    std::vector<char> exact(text.begin(), text.end());
    const char *begin = exact.data(), *end = begin + exact.size();
    double value = 0;
    const char *after = velsim::decimalEnd(begin, end, value);
    if (!number) {
        EXPECT_EQ(after, nullptr) << text;
        return;
    }
    ASSERT_EQ(after, end) << text;
    double expected = 0;
    auto result = std::from_chars(begin, end, expected);
    ASSERT_EQ(result.ptr, end) << text;
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " against " << expected;

    std::string followed = text + " 9";
    double again = 0;
    after = velsim::decimalEnd(followed.data(), followed.data() + followed.size(), again);
    EXPECT_EQ(after, followed.data() + text.size()) << text;
    EXPECT_EQ(std::memcmp(&again, &expected, sizeof again), 0) << text;
}

TEST(DecimalText, HardCasesReadAsTheLibraryReadsThem)
{
    const char *numbers[] = {
        "0", "-0", "0.0", "-0.000000", "5.", ".5", "-.5", "9", "12345678", "123456789", "87654321.5",
        "1234567.8", "12345678.1234567", "999999999999999", "99999999.9999999", "0.00000000000001",
        "000000000000001", "0.1", "0.2", "0.3", "2.675", "1.005", "8.000000", "49930.000000",
        "-49930.000000", "-6.25", "37447.5", "14981.25", "0.000001", "999999999.999999", "00000000000000.1",
        "450359962737.049", "9007199254.74099", "0.12345678901234", "-1.00000000000000", "1000000000",
    };
    for (const char *text : numbers) expectLibraryValue(text, true);
    const char *words[] = {
        "", "-", ".", "-.", "+5", "1234567890123456", "0.000000000000001", "0.30000000000000004",
        "12345678.12345678", "x1", " 1", "--1", "nan",
    };
    for (const char *text : words) expectLibraryValue(text, false);
}

// Each byte value after a digit ends the number there, or continues it
// when it is a digit: the flags of the scan see every byte.
TEST(DecimalText, EveryByteAfterTheDigitsEndsOrContinuesTheNumber)
{
    for (int byte = 0; byte < 256; ++byte) {
        for (size_t position = 1; position <= 9; ++position) {
            std::string text(position, '7');
            text += static_cast<char>(byte);
            text += "123";
            double value = 0;
            const char *after = velsim::decimalEnd(text.data(), text.data() + text.size(), value);
            bool digit = byte >= '0' && byte <= '9';
            size_t expected = digit ? text.size() : (byte == '.' ? text.size() : position);
            ASSERT_NE(after, nullptr) << byte;
            EXPECT_EQ(static_cast<size_t>(after - text.data()), expected) << byte << " at " << position;
        }
    }
}

TEST(DecimalText, RandomDecimalsReadAsTheLibraryReadsThem)
{
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<int> length(0, 17), digit(0, 9), coin(0, 1);
    for (int n = 0; n < 200000; ++n) {
        int whole = length(random), fraction = length(random);
        bool point = coin(random) == 1;
        if (!point) fraction = 0;
        std::string text = coin(random) == 1 ? "-" : "";
        // Mostly zeros, as a neutral file has them, and any digit.
        auto next = [&] { return static_cast<char>('0' + (coin(random) == 1 ? 0 : digit(random))); };
        for (int i = 0; i < whole; ++i) text += next();
        if (point) text += '.';
        for (int i = 0; i < fraction; ++i) text += next();
        int count = whole + fraction;
        expectLibraryValue(text, count >= 1 && count <= 15);
    }
}

} // namespace
