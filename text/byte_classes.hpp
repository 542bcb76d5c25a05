// Bytes sorted into classes many at a time, as bit masks: what the fast
// line scanner looks at. This is the portable set, one byte at a time; the
// SSE2 and AVX2 sets (byte_classes_sse2.hpp, byte_classes_avx2.hpp) give the
// same bits, held to these by tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/decimal.hpp"

namespace vemra {

// Ends of line: line feed, carriage return and Ctrl-Z.
inline bool is_stop(char c) {
    return c == '\n' || c == '\r' || c == '\x1a';
}

// Bit i stands for text[i], for 32 bytes of text.
struct byte_classes {
    std::uint32_t digits;  // "0" to "9"
    std::uint32_t blanks;  // blank and tab: what the decimal reader skips
    std::uint32_t spaces;  // white space: blank, tab, LF, VT, FF, CR
};

// Two numbers read at once.
struct two_numbers {
    std::uint32_t first;
    std::uint32_t second;
};

// The stops of 64 bytes: line feeds, and the rest.
struct stop_masks {
    std::uint64_t line_feeds;
    std::uint64_t others;  // carriage returns and Ctrl-Zs
};

// The bits of `mask` for the first `size` bytes; the rest are cleared.
inline std::uint32_t first_bits32(std::uint32_t mask, std::size_t size) {
    return size >= 32 ? mask : mask & ((std::uint32_t{1} << size) - 1);
}
inline std::uint64_t first_bits64(std::uint64_t mask, std::size_t size) {
    return size >= 64 ? mask : mask & ((std::uint64_t{1} << size) - 1);
}

// Every set of byte classes has these functions.
struct portable_bytes {
    // Bit i for each stop among text[0, 64).
    std::uint64_t stops(const char* text) const {
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 64; ++i) {
            if (is_stop(text[i])) bits |= std::uint64_t{1} << i;
        }
        return bits;
    }

    // Whether text[0, 64) may hold a stop: false only if it holds none. A
    // quicker test than stops(), for the long runs between line ends: every
    // stop is a byte from 0 to 26, and printable text has none of those.
    bool may_stop(const char* text) const {
        for (unsigned i = 0; i < 64; ++i) {
            if (static_cast<unsigned char>(text[i]) <= 26) return true;
        }
        return false;
    }

    // Whether text[0, size) may hold a stop, as may_stop tells (`size` 32
    // or more): a whole long line looked at in one go.
    bool may_stop(const char* text, std::size_t size) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (static_cast<unsigned char>(text[i]) <= 26) return true;
        }
        return false;
    }

    stop_masks split_stops(const char* text) const {
        stop_masks masks{0, 0};
        for (unsigned i = 0; i < 64; ++i) {
            if (text[i] == '\n') masks.line_feeds |= std::uint64_t{1} << i;
            if (text[i] == '\r' || text[i] == '\x1a') masks.others |= std::uint64_t{1} << i;
        }
        return masks;
    }

    // The classes of text[0, 32).
    byte_classes classify(const char* text) const {
        byte_classes c{0, 0, 0};
        for (unsigned i = 0; i < 32; ++i) {
            const std::uint32_t bit = std::uint32_t{1} << i;
            if (is_digit(text[i])) c.digits |= bit;
            if (text[i] == ' ' || text[i] == '\t') c.blanks |= bit;
            if (is_space(text[i])) c.spaces |= bit;
        }
        return c;
    }

    // Whether text opens with the common event line, and its two numbers
    // if so: 1 to 10 digits, a blank, and 1 to 4 digits, all within its
    // first 16 bytes, then no digit.
    bool common_line(const char* text, two_numbers& numbers) const {
        unsigned first = 0;
        while (first < 11 && is_digit(text[first])) ++first;
        if (first == 0 || first > 10 || text[first] != ' ') return false;
        unsigned second = 0;
        while (second < 5 && is_digit(text[first + 1 + second])) ++second;
        if (second == 0 || second > 4) return false;
        numbers = {digits_value(text, first), digits_value(text + first + 1, second)};
        return true;
    }

    // Whether both `first` and `second` open with the common line, with a
    // second number below 1000, and their numbers if so. A set may say no
    // to a second number of four digits (0999) too: common_line reads it.
    bool common_lines(const char* first, const char* second, two_numbers& a, two_numbers& b) const {
        return common_line(first, a) && common_line(second, b) && a.second < 1000 &&
               b.second < 1000;
    }

    // Whether text opens with blanks or tabs and then digits, all within
    // its first 16 bytes, then no digit; and the digits' value if so.
    bool blanks_then_number(const char* text, std::uint32_t& value) const {
        unsigned blanks = 0;
        while (blanks < 16 && (text[blanks] == ' ' || text[blanks] == '\t')) ++blanks;
        unsigned digits = 0;
        while (blanks + digits < 16 && is_digit(text[blanks + digits])) ++digits;
        if (blanks == 0 || digits == 0 || blanks + digits == 16) return false;
        value = digits_value(text + blanks, digits);
        return true;
    }

    // Bit i for each blank or tab among text[0, 32).
    std::uint32_t blank_bits(const char* text) const { return classify(text).blanks; }

    // Whether text[0, 64) is all blanks and tabs.
    bool all_blanks(const char* text) const {
        for (unsigned i = 0; i < 64; ++i) {
            if (text[i] != ' ' && text[i] != '\t') return false;
        }
        return true;
    }

    // Whether text[0, size) is all blanks and tabs (`size` 32 or more).
    bool all_blanks(const char* text, std::size_t size) const {
        for (std::size_t i = 0; i < size; ++i) {
            if (text[i] != ' ' && text[i] != '\t') return false;
        }
        return true;
    }

    // The value of the `count` digits at `text` (1 to 16 here; any count
    // for this set), modulo 2^32.
    std::uint32_t digits_value(const char* text, std::size_t count) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
        }
        return value;
    }
};

}  // namespace vemra
