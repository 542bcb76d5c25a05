// The decimal reader shared by option values, event times, note numbers and
// octaves, and the character classes the input is read with.
#pragma once

#include <cstdint>

namespace vemra {

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

inline bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Blank, tab, line feed, vertical tab, form feed and carriage return.
inline bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline char to_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads a decimal integer at the start of a NUL-terminated text: blanks and
// tabs, one optional sign, then digits; stops at the first other character.
// No digits gives 0. The value wraps modulo 2^N, as the unsigned type does.
template <typename Unsigned>
Unsigned read_decimal(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    Unsigned value = 0;
    for (; is_digit(*text); ++text) {
        value = static_cast<Unsigned>(value * 10u + static_cast<unsigned>(*text - '0'));
    }
    return negative ? static_cast<Unsigned>(0u - value) : value;
}

// Reads the digits at `text`, if any, and moves past them; the value wraps
// modulo 2^32.
inline std::uint32_t read_digits32(const char*& text) {
    std::uint32_t value = 0;
    for (;;) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*text) - '0');
        if (digit > 9) return value;
        value = value * 10u + digit;
        ++text;
    }
}

inline std::int16_t read_decimal16(const char* text) {
    return static_cast<std::int16_t>(read_decimal<std::uint16_t>(text));
}

inline std::int32_t read_decimal32(const char* text) {
    return static_cast<std::int32_t>(read_decimal<std::uint32_t>(text));
}

}  // namespace vemra
