// The byte classes 16 bytes at a time with SSE2, which every x86-64
// processor has: a compare per class and byte, and one move of the compare's
// top bits into a mask. Digits are read eight at a time in a 64-bit word.
#pragma once

#if defined(__x86_64__)

#include <emmintrin.h>

#include <bit>
#include <cstring>

#include "text/byte_classes.hpp"

namespace vemra {

struct sse2_bytes {
    std::uint64_t stops(const char* text) const {
        std::uint64_t bits = 0;
        for (int i = 0; i < 64; i += 16) bits |= std::uint64_t{stops16(text + i)} << i;
        return bits;
    }

    // The lowest of each lane of the four words, then one compare: whether
    // any byte is from 0 to 26.
    bool may_stop(const char* text) const {
        const auto load = [text](int at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        };
        const __m128i lowest =
            _mm_min_epu8(_mm_min_epu8(load(0), load(16)), _mm_min_epu8(load(32), load(48)));
        const __m128i limit = _mm_set1_epi8('\x1a');
        return mask16(_mm_cmpeq_epi8(_mm_min_epu8(lowest, limit), lowest)) != 0;
    }

    // The lowest byte of text[0, size) (`size` 16 or more), 16 bytes a
    // step and the last 16 overlapping, then one compare.
    bool may_stop(const char* text, std::size_t size) const {
        __m128i lowest = load16(text + size - 16);
        for (std::size_t at = 0; at + 16 < size; at += 16)
            lowest = _mm_min_epu8(lowest, load16(text + at));
        return mask16(_mm_cmpeq_epi8(_mm_min_epu8(lowest, _mm_set1_epi8('\x1a')), lowest)) != 0;
    }

    byte_classes classify(const char* text) const {
        const byte_classes low = classify16(text);
        const byte_classes high = classify16(text + 16);
        return {low.digits | high.digits << 16, low.blanks | high.blanks << 16,
                low.spaces | high.spaces << 16};
    }

    stop_masks split_stops(const char* text) const {
        stop_masks masks{0, 0};
        for (int i = 0; i < 64; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            masks.line_feeds |= std::uint64_t{mask16(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))}
                                << i;
            masks.others |=
                std::uint64_t{mask16(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\x1a'))))}
                << i;
        }
        return masks;
    }

    // The common line's shape from the masks of its digits and blanks, with
    // no loop: the counts of leading ones give the two runs of digits.
    bool common_line(const char* text, two_numbers& numbers) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const std::uint32_t digits = mask16(in_range(bytes, '0', 9));
        const std::uint32_t blanks = mask16(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
        const auto first = static_cast<unsigned>(std::countr_one(digits));
        const auto second = static_cast<unsigned>(std::countr_one(digits >> (first + 1)));
        if (((blanks >> first) & 1) == 0 || first - 1 >= 10 || second - 1 >= 4) return false;
        numbers = {digits_value(text, first), eight_digits(text + first + 1, second)};
        return true;
    }

    // Whether both `first` and `second` open with the common line, with a
    // second number below 1000, and their numbers if so. A set may say no
    // to a second number of four digits (0999) too: common_line reads it.
    bool common_lines(const char* first, const char* second, two_numbers& a, two_numbers& b) const {
        return common_line(first, a) && common_line(second, b) && a.second < 1000 &&
               b.second < 1000;
    }

    bool blanks_then_number(const char* text, std::uint32_t& value) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const std::uint32_t digits = mask16(in_range(bytes, '0', 9));
        const std::uint32_t blanks = mask16(_mm_or_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
        const auto blank_count = static_cast<unsigned>(std::countr_one(blanks));
        const auto digit_count = static_cast<unsigned>(std::countr_one(digits >> blank_count));
        if (blank_count == 0 || digit_count == 0 || blank_count + digit_count >= 16) return false;
        value = digits_value(text + blank_count, digit_count);
        return true;
    }

    std::uint32_t blank_bits(const char* text) const {
        return blanks16(text) | blanks16(text + 16) << 16;
    }

    // The compares of the four words joined before one move of their bits.
    bool all_blanks(const char* text) const {
        const auto blanks = [text](int at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
        };
        const __m128i all = _mm_and_si128(_mm_and_si128(blanks(0), blanks(16)),
                                          _mm_and_si128(blanks(32), blanks(48)));
        return mask16(all) == 0xffffu;
    }

    // The compares of every word joined before one move of their bits
    // (`size` 16 or more; the last word overlaps the one before).
    bool all_blanks(const char* text, std::size_t size) const {
        __m128i all = blank_hits(load16(text + size - 16));
        for (std::size_t at = 0; at + 16 < size; at += 16)
            all = _mm_and_si128(all, blank_hits(load16(text + at)));
        return mask16(all) == 0xffffu;
    }

    // Eight digits or fewer in one word: the usual way takes a multiply
    // and a shift per digit, one after the other; this takes three
    // multiplies in all, whatever the count.
    std::uint32_t digits_value(const char* text, std::size_t count) const {
        if (count <= 8) return eight_digits(text, count);
        const std::uint64_t high = eight_digits(text, count - 8);
        return static_cast<std::uint32_t>(high * 100000000u + eight_digits(text + count - 8, 8));
    }

  private:
    static __m128i load16(const char* text) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    }

    static __m128i blank_hits(__m128i bytes) {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
    }

    std::uint32_t mask16(__m128i hits) const {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    }

    std::uint32_t blanks16(const char* text) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        return mask16(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
    }

    std::uint32_t stops16(const char* text) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        return mask16(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\x1a'))));
    }

    // A byte lies in [low, low + span] when, less low, it is at most span
    // unsigned: min(byte - low, span) equals byte - low.
    __m128i in_range(__m128i bytes, char low, char span) const {
        const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
        return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(span)), shifted);
    }

    byte_classes classify16(const char* text) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i blank = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
        return {mask16(in_range(bytes, '0', 9)),
                mask16(_mm_or_si128(blank, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')))),
                mask16(_mm_or_si128(blank, in_range(bytes, '\t', '\r' - '\t')))};
    }

    // The value of 1 to 8 digits, the first in the lowest byte. Shifted to
    // the top of the word, the bytes below are leading zeros. Then each step
    // joins neighbours: pairs of digits, pairs of pairs, and the two halves
    // (the multiply by 100 + 10^6 * 2^32 does two joins at once).
    std::uint32_t eight_digits(const char* text, std::size_t count) const {
        std::uint64_t word;
        std::memcpy(&word, text, sizeof word);
        word -= 0x3030303030303030u;  // borrows only run upward, away from the digits
        word <<= 8 * (8 - count);
        word = word * 10 + (word >> 8);  // byte 2k: digits 2k and 2k + 1
        constexpr std::uint64_t lows = 0x000000ff000000ffu;
        constexpr std::uint64_t by_100 = 100 + (std::uint64_t{1000000} << 32);
        constexpr std::uint64_t by_1 = 1 + (std::uint64_t{10000} << 32);
        return static_cast<std::uint32_t>(((word & lows) * by_100 + ((word >> 16) & lows) * by_1) >>
                                          32);
    }
};

}  // namespace vemra

#endif
