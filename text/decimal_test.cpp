/*
 * Checks the decimal readers and the ASCII character helpers. One table feeds the same text to the
 * 16- and 32-bit readers, so a row shows where the two widths part. The later tests check how far
 * the digit reader moves its pointer, and how the helpers treat bytes outside ASCII.
 */
#include "text/decimal.hpp"

#include <gtest/gtest.h>

namespace vemra {
namespace {

struct decimal_case {
    const char* text;
    std::int16_t as16;
    std::int32_t as32;
};

TEST(DecimalReader, ReadsBlanksSignDigitsAndWraps) {
    const decimal_case cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {" \t 42xyz", 42, 42},
        {"+7", 7, 7},
        {"-7", -7, -7},
        {"--7", 0, 0},         // one sign only
        {"- 7", 0, 0},         // no blanks after the sign
        {"\n7", 0, 0},         // only blanks and tabs are skipped
        {"65596", 60, 65596},  // 16 bits wrap
        {"32768", -32768, 32768},
        {"-32769", 32767, -32769},
        {"2147483648", 0, -2147483647 - 1},  // 32 bits wrap
        {"4294967297", 1, 1},
        {"9999999999999999999", static_cast<std::int16_t>(9999999999999999999ull % 65536),
         static_cast<std::int32_t>(9999999999999999999ull % 4294967296ull)},
    };
    for (const decimal_case& c : cases) {
        EXPECT_EQ(read_decimal16(c.text), c.as16) << '"' << c.text << '"';
        EXPECT_EQ(read_decimal32(c.text), c.as32) << '"' << c.text << '"';
    }
}

TEST(DecimalReader, DigitsAloneStopAtTheFirstOtherCharacter) {
    const char* text = "0012345678901x";
    const char* at = text;
    // 12345678901 - 2 * 4294967296 = 3755744309, too big for a signed 32-bit value, so the
    // comparison is unsigned.
    EXPECT_EQ(read_digits32(at), static_cast<std::uint32_t>(12345678901ull % 4294967296ull));
    EXPECT_EQ(*at, 'x');
    const char* none = " 5";
    at = none;
    EXPECT_EQ(read_digits32(at), 0u);
    // The unmoved pointer, not the 0, tells missing digits from a real zero.
    EXPECT_EQ(at, none);
}

TEST(CharacterClasses, FollowTheAsciiRangesOnly) {
    EXPECT_TRUE(is_space('\v') && is_space('\f') && is_space('\r') && is_space(' '));
    EXPECT_FALSE(is_space('\0') || is_space('\x1c'));
    // Where char is signed these bytes are negative, so range checks must hold for them too.
    EXPECT_FALSE(is_letter('\xe9') || is_digit('\xb2') || is_space('\xa0'));
    EXPECT_EQ(to_upper('q'), 'Q');
    EXPECT_EQ(to_upper('\xe9'), '\xe9');
}

}  // namespace
}  // namespace vemra
