// Each set of byte classes that runs here against the character classes
// they stand for, defined here byte by byte: every byte value at every place
// of a block, and random bytes thick with the ones that matter.
#include "text/byte_classes.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/byte_classes_avx2.hpp"
#include "text/byte_classes_sse2.hpp"
#include "text/decimal.hpp"
#include "text/vector_level.hpp"

namespace vemra {
namespace {

// What each class means, byte by byte, as the event lines define them.
bool digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool blank(unsigned char c) {  // what the decimal reader skips
    return c == ' ' || c == '\t';
}
bool space(unsigned char c) {  // white space: blank, tab, LF, VT, FF, CR
    return c == ' ' || c == '\t' || c == '\n' || c == 11 || c == 12 || c == '\r';
}
bool line_feed(unsigned char c) {
    return c == '\n';
}
bool other_stop(unsigned char c) {  // the other ends of line: CR and Ctrl-Z
    return c == '\r' || c == 26;
}
bool stop(unsigned char c) {
    return line_feed(c) || other_stop(c);
}
bool below_printable(unsigned char c) {  // may_stop looks for these: 0 to 26
    return c <= 26;
}

// The mask of `count` bytes of `text` in class `in`, bit i for text[i].
template <typename Mask>
Mask mask_of(const std::string& text, unsigned count, bool (*in)(unsigned char)) {
    Mask bits = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (in(static_cast<unsigned char>(text[i]))) bits |= Mask{1} << i;
    }
    return bits;
}
bool any_of(const std::string& text, std::size_t from, std::size_t to, bool (*in)(unsigned char)) {
    for (std::size_t i = from; i < to; ++i) {
        if (in(static_cast<unsigned char>(text[i]))) return true;
    }
    return false;
}
bool all_of(const std::string& text, std::size_t from, std::size_t to, bool (*in)(unsigned char)) {
    for (std::size_t i = from; i < to; ++i) {
        if (!in(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// 64 bytes to look at and 64 after them, as the scanners may read.
std::string random_bytes(std::mt19937& random) {
    static const char common[] = "0123456789  \t\n\r\x1a\v\f\0+-#aZ9";
    std::string text(128, ' ');
    for (char& c : text) {
        c = random() % 4 == 0 ? static_cast<char>(random())
                              : common[random() % (sizeof common - 1)];
    }
    return text;
}

// The common line as its definition says: 1 to 10 digits, a blank, 1 to 4
// digits, then no digit.
bool common_line(const char* text, two_numbers& numbers) {
    const char* at = text;
    const std::uint32_t first = read_digits32(at);
    const auto first_digits = at - text;
    if (first_digits < 1 || first_digits > 10 || *at != ' ') return false;
    const char* second_at = ++at;
    const std::uint32_t second = read_digits32(at);
    if (at - second_at < 1 || at - second_at > 4) return false;
    numbers = {first, second};
    return true;
}

// Blanks and tabs, then digits that end before the 16th byte.
bool blanks_then_number(const char* text, std::uint32_t& value) {
    const char* at = text;
    while (*at == ' ' || *at == '\t') ++at;
    const char* digits = at;
    value = read_digits32(at);
    return digits > text && at > digits && at - text < 16;
}

template <typename Bytes>
void holds_to_the_classes(unsigned seed) {
    const Bytes bytes;
    std::mt19937 random(seed);
    for (int round = 0; round < 20000; ++round) {
        std::string text = random_bytes(random);
        if (round % 3 == 0) {
            // A common line, or nearly one, most times.
            text.replace(0, 16,
                         std::to_string(random() % 100000000000ull) + ' ' +
                             std::to_string(random() % 2000) + "\n                ");
        }
        if (round % 3 != 2) {
            // A second line, for the sets' reading of two at once.
            text.replace(64, 16,
                         std::to_string(random() % 100000000000ull) + ' ' +
                             std::to_string(random() % 20000) + "\n                ");
        }
        const char* t = text.data();
        const auto stops = mask_of<std::uint64_t>(text, 64, stop);
        const auto line_feeds = mask_of<std::uint64_t>(text, 64, line_feed);
        const auto others = mask_of<std::uint64_t>(text, 64, other_stop);
        ASSERT_EQ(bytes.stops(t), stops) << round;
        ASSERT_EQ(bytes.split_stops(t).line_feeds, line_feeds) << round;
        ASSERT_EQ(bytes.split_stops(t).others, others) << round;
        ASSERT_TRUE(stops == 0 || bytes.may_stop(t)) << round;

        const byte_classes expected{mask_of<std::uint32_t>(text, 32, digit),
                                    mask_of<std::uint32_t>(text, 32, blank),
                                    mask_of<std::uint32_t>(text, 32, space)};
        const byte_classes c = bytes.classify(t);
        ASSERT_EQ(c.digits, expected.digits) << round;
        ASSERT_EQ(c.blanks, expected.blanks) << round;
        ASSERT_EQ(c.spaces, expected.spaces) << round;

        two_numbers want{0, 0};
        two_numbers got{0, 0};
        const bool common = common_line(t, want);
        ASSERT_EQ(bytes.common_line(t, got), common) << round << ' ' << text.substr(0, 16);
        if (common) {
            ASSERT_EQ(got.first, want.first) << text.substr(0, 16);
            ASSERT_EQ(got.second, want.second) << text.substr(0, 16);
        }

        // Two lines at once: this one, and the one 64 bytes on. Yes only for
        // two common lines with second numbers below 1000; no to a second
        // number of four digits is allowed too.
        const char* const other = t + 64;
        two_numbers want_other{0, 0};
        const bool both_common = common && common_line(other, want_other);
        const auto second_digits = [](const char* line) {
            const char* at = line;
            while (is_digit(*at)) ++at;
            const char* const second = ++at;
            while (is_digit(*at)) ++at;
            return at - second;
        };
        const bool both_short = both_common && second_digits(t) <= 3 && second_digits(other) <= 3;
        two_numbers a{0, 0};
        two_numbers b{0, 0};
        const bool both = bytes.common_lines(t, other, a, b);
        ASSERT_TRUE(both ? both_common && want.second < 1000 && want_other.second < 1000
                         : !both_short)
            << round << ' ' << text.substr(0, 16) << " and " << text.substr(64, 16);
        if (both) {
            ASSERT_EQ(a.first, want.first) << text.substr(0, 16);
            ASSERT_EQ(a.second, want.second) << text.substr(0, 16);
            ASSERT_EQ(b.first, want_other.first) << text.substr(64, 16);
            ASSERT_EQ(b.second, want_other.second) << text.substr(64, 16);
        }

        std::uint32_t number = 0;
        std::uint32_t expected_number = 0;
        const bool blank_number = blanks_then_number(t, expected_number);
        ASSERT_EQ(bytes.blanks_then_number(t, number), blank_number) << text.substr(0, 16);
        if (blank_number) {
            ASSERT_EQ(number, expected_number) << text.substr(0, 16);
        }
        ASSERT_EQ(bytes.blank_bits(t), expected.blanks) << round;
    }
    // Whether a block may hold a stop: only bytes 0 to 26 say so, and only
    // within its 64 bytes.
    for (int round = 0; round < 2000; ++round) {
        std::string text(128, ' ');
        for (char& c : text) c = static_cast<char>(27 + random() % 229);
        text[64 + random() % 64] = '\n';
        const bool low = round % 2 == 0;
        if (low) text[random() % 64] = static_cast<char>(random() % 27);
        ASSERT_EQ(bytes.may_stop(text.data()), low) << round;
    }
    // Whether a block is all blanks and tabs: one other byte anywhere in it
    // says not, and the bytes after it do not count.
    for (int round = 0; round < 2000; ++round) {
        std::string text(128, ' ');
        for (char& c : text) c = random() % 3 == 0 ? '\t' : ' ';
        text[64 + random() % 64] = 'x';
        const bool other = round % 2 == 0;
        if (other) text[random() % 64] = "x\n\0\v\x80!"[random() % 6];
        ASSERT_EQ(bytes.all_blanks(text.data()), !other) << round;
    }
    // The same for a run of any length from 32 on: the byte that says so
    // anywhere in it, first or last, and the bytes just before and after it
    // not counted.
    for (int round = 0; round < 4000; ++round) {
        const std::size_t size = 32 + random() % 170;
        std::string text(size + 64, ' ');
        for (char& c : text) c = static_cast<char>(27 + random() % 229);
        std::string blanks(size + 64, 'x');
        // Blanks alone in some, which a set may look at first.
        const unsigned tabs = round % 3 == 1 ? 0 : 3;
        for (std::size_t i = 1; i <= size; ++i) {
            blanks[i] = tabs != 0 && random() % tabs == 0 ? '\t' : ' ';
        }
        text[0] = text[size + 1] = '\n';
        const bool found = round % 2 == 0;
        if (found) {
            const std::size_t at =
                1 + (round % 3 == 0 ? random() % 2 * (size - 1) : random() % size);
            text[at] = static_cast<char>(random() % 27);
            blanks[at] = "x\n\0\v\x80!"[random() % 6];
        }
        ASSERT_EQ(bytes.may_stop(text.data() + 1, size), found) << round;
        ASSERT_EQ(bytes.all_blanks(blanks.data() + 1, size), !found) << round;
    }
    // Every count of digits, with values that wrap past 32 bits.
    for (int round = 0; round < 2000; ++round) {
        std::string digits;
        for (int i = 0; i < 32; ++i) digits += static_cast<char>('0' + random() % 10);
        for (std::size_t count = 1; count <= 16; ++count) {
            const std::string part = digits.substr(0, count);
            const char* at = part.c_str();
            ASSERT_EQ(bytes.digits_value(digits.data(), count), read_digits32(at)) << part;
        }
    }
}

// Every byte value at every place of a block, among bytes of each class
// around it and with bytes past the block that would change the answer.
template <typename Bytes>
void holds_every_byte_everywhere() {
    const Bytes bytes;
    const char around[] = {'x', ' ', '\t', '7', '\n', '\r', '\0'};
    const char past[] = {'\n', 'x'};
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        for (const char background : around) {
            for (const char after : past) {
                for (unsigned at = 0; at < 64; ++at) {
                    std::string text(64, background);
                    text[at] = c;
                    text.append(64, after);
                    const char* t = text.data();
                    const auto where = [&] {
                        return "byte " + std::to_string(value) + " at " + std::to_string(at) +
                               " among " + std::to_string(int{background});
                    };
                    ASSERT_EQ(bytes.stops(t), mask_of<std::uint64_t>(text, 64, stop)) << where();
                    const stop_masks split = bytes.split_stops(t);
                    ASSERT_EQ(split.line_feeds, mask_of<std::uint64_t>(text, 64, line_feed))
                        << where();
                    ASSERT_EQ(split.others, mask_of<std::uint64_t>(text, 64, other_stop))
                        << where();
                    ASSERT_EQ(bytes.may_stop(t), any_of(text, 0, 64, below_printable)) << where();
                    ASSERT_EQ(bytes.all_blanks(t), all_of(text, 0, 64, blank)) << where();
                    if (at < 32) {
                        const byte_classes got = bytes.classify(t);
                        ASSERT_EQ(got.digits, mask_of<std::uint32_t>(text, 32, digit)) << where();
                        ASSERT_EQ(got.blanks, mask_of<std::uint32_t>(text, 32, blank)) << where();
                        ASSERT_EQ(got.spaces, mask_of<std::uint32_t>(text, 32, space)) << where();
                        ASSERT_EQ(bytes.blank_bits(t), got.blanks) << where();
                    }
                }
            }
        }
        // Runs of any length from 32 on, the byte at every place in them,
        // and the bytes just before and after them of the other kind.
        for (const std::size_t size : {32u, 33u, 63u, 64u, 65u, 100u, 191u}) {
            for (std::size_t at = 1; at <= size; ++at) {
                std::string printable(size + 2, 'x');
                printable.front() = printable.back() = '\n';
                printable[at] = c;
                ASSERT_EQ(bytes.may_stop(printable.data() + 1, size),
                          below_printable(static_cast<unsigned char>(c)))
                    << "byte " << value << " at " << at << " of " << size;
                std::string blanks(size + 2, '\t');
                for (std::size_t i = 1; i <= size; i += 2) blanks[i] = ' ';
                blanks.front() = blanks.back() = 'x';
                blanks[at] = c;
                ASSERT_EQ(bytes.all_blanks(blanks.data() + 1, size),
                          blank(static_cast<unsigned char>(c)))
                    << "byte " << value << " at " << at << " of " << size;
            }
        }
    }
}

TEST(ByteClasses, EverySetGivesTheClassesOfEveryByteAtEveryPlace) {
    holds_every_byte_everywhere<portable_bytes>();
#if defined(__x86_64__)
    holds_every_byte_everywhere<sse2_bytes>();
#endif
#if defined(VEMRA_AVX2)
    if (best_vector_level() == vector_level::avx2) holds_every_byte_everywhere<avx2_bytes>();
#endif
}

TEST(ByteClasses, EverySetGivesTheBitsAndValuesOfThePlainClasses) {
    holds_to_the_classes<portable_bytes>(1);
#if defined(__x86_64__)
    holds_to_the_classes<sse2_bytes>(2);
#endif
#if defined(VEMRA_AVX2)
    if (best_vector_level() == vector_level::avx2) {
        holds_to_the_classes<avx2_bytes>(3);
    } else {
        std::cout << "this processor has no AVX2: its set is not tried\n";
    }
#endif
}

}  // namespace
}  // namespace vemra
