// The byte classes 32 bytes at a time with AVX2, for processors that have
// it (asked at run time). Each function carries its target, so this header
// builds with the default flags; code that calls them is inlined into a
// function with the same target.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

#include <immintrin.h>

#include <bit>

#include "text/byte_classes.hpp"

// The target of the AVX2 code: functions that call the ones below carry it too.
#define VEMRA_AVX2 __attribute__((target("avx2,bmi,bmi2")))

namespace vemra {

// Row [first * 17 + second], for the counts of digits that open a line and
// that follow the blank after them (each 0 to 16): the shuffle of
// common_line. Bytes 0 and 1 of a row are never used by the shuffle (the
// first number has 10 digits at most): byte 0 says whether the counts are
// those of the common line, -1 if so, else 0; byte 1 has its low bit set if
// the second number has at most three digits too (common_lines), and its
// top bit set where the row is used, so that the shuffle gives 0 there.
struct common_line_shuffles {
    signed char rows[17 * 17][16];
};
inline constexpr common_line_shuffles common_line_table = [] {
    common_line_shuffles table{};
    for (int first = 0; first <= 16; ++first) {
        for (int second = 0; second <= 16; ++second) {
            signed char* row = table.rows[first * 17 + second];
            if (first < 1 || first > 10 || second < 1 || second > 4) continue;
            for (int at = 0; at < 16; ++at) {
                const int from = at < 12 ? at - (12 - first) : first + 1 + at - (16 - second);
                const bool used = at < 12 ? at >= 12 - first : at >= 16 - second;
                row[at] = static_cast<signed char>(used ? from : -1);
            }
            row[1] = static_cast<signed char>(second <= 3 ? -1 : -2);
        }
    }
    return table;
}();

// Row `count`: where each of the 16 bytes of a shuffle's result comes from,
// so that the first `count` bytes end up last; -1 (top bit set) gives 0.
struct align_right_table {
    signed char rows[17][16];
};
inline constexpr align_right_table align_right = [] {
    align_right_table table{};
    for (int count = 0; count <= 16; ++count) {
        for (int at = 0; at < 16; ++at) {
            const int from = at - (16 - count);
            table.rows[count][at] = static_cast<signed char>(from >= 0 ? from : -1);
        }
    }
    return table;
}();

class avx2_bytes {
  public:
    // The constants are made once, where a scanner starts, and hidden from
    // the optimiser by an empty asm: else GCC builds each one again from an
    // immediate at every use inside a loop, a move and a broadcast a use.
    VEMRA_AVX2 avx2_bytes()
        : lf_(_mm256_set1_epi8('\n')),
          cr_(_mm256_set1_epi8('\r')),
          sub_(_mm256_set1_epi8('\x1a')),
          zero_(_mm256_set1_epi8('0')),
          nine_(_mm256_set1_epi8(9)),
          blank_(_mm256_set1_epi8(' ')),
          tab_(_mm256_set1_epi8('\t')),
          four_(_mm256_set1_epi8('\r' - '\t')),
          by_10_(_mm256_set1_epi16(0x010a)),
          by_100_(_mm256_set1_epi32(0x00010064)),
          by_10000_(_mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1)),
          joins_(_mm256_setr_epi16(10000, 1, 1, 0, 0, 0, 0, 0, 10000, 1, 1, 0, 0, 0, 0, 0)),
          by_10000_32_(_mm256_set1_epi32(10000)),
          other_stops_(_mm256_broadcastsi128_si256(_mm_setr_epi8(
              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\x1a', -1, -1, '\r', -1, -1))) {
        asm("" : "+x"(lf_), "+x"(cr_), "+x"(sub_), "+x"(zero_), "+x"(nine_), "+x"(blank_));
        asm(""
            : "+x"(tab_), "+x"(four_), "+x"(by_10_), "+x"(by_100_), "+x"(by_10000_), "+x"(joins_),
              "+x"(by_10000_32_), "+x"(other_stops_));
    }

    VEMRA_AVX2 std::uint64_t stops(const char* text) const {
        return stops32(text) | std::uint64_t{stops32(text + 32)} << 32;
    }

    // The lowest of each lane of the two halves, then one compare: whether
    // any byte is from 0 to 26.
    VEMRA_AVX2 bool may_stop(const char* text) const {
        const __m256i lowest =
            _mm256_min_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32)));
        return mask32(_mm256_cmpeq_epi8(_mm256_min_epu8(lowest, sub_), lowest)) != 0;
    }

    // The lowest byte of text[0, size) (`size` 32 or more), 32 bytes a
    // step and the last 32 overlapping, then one compare.
    VEMRA_AVX2 bool may_stop(const char* text, std::size_t size) const {
        __m256i lowest = load(text + size - 32);
        for (std::size_t at = 0; at + 32 < size; at += 32) {
            lowest = _mm256_min_epu8(lowest, load(text + at));
        }
        return mask32(_mm256_cmpeq_epi8(_mm256_min_epu8(lowest, sub_), lowest)) != 0;
    }

    VEMRA_AVX2 byte_classes classify(const char* text) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i blank = _mm256_cmpeq_epi8(bytes, blank_);
        return {mask32(in_range(bytes, zero_, nine_)),
                mask32(_mm256_or_si256(blank, _mm256_cmpeq_epi8(bytes, tab_))),
                mask32(_mm256_or_si256(blank, in_range(bytes, tab_, four_)))};
    }

    // Up to 16 digits in one register, with no loop and no branch on the
    // count: a shuffle from a table moves the digits to the end of the
    // register, with zeros (leading zeros) before them; then three
    // multiply-adds join neighbours into values of 2, 4 and 8 digits, and
    // the two 8-digit halves are joined in a 64-bit word.
    VEMRA_AVX2 std::uint32_t digits_value(const char* text, std::size_t count) const {
        const __m128i digits =
            _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), low(zero_));
        const __m128i aligned = _mm_shuffle_epi8(
            digits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(align_right.rows[count])));
        const __m128i pairs = _mm_maddubs_epi16(aligned, low(by_10_));
        const __m128i fours = _mm_madd_epi16(pairs, low(by_100_));
        const __m128i packed = _mm_packus_epi32(fours, fours);
        const __m128i eights = _mm_madd_epi16(packed, by_10000_);
        const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
        return static_cast<std::uint32_t>((both & 0xffffffffu) * 100000000u + (both >> 32));
    }

    // The other stops by one shuffle and one compare a half: the table gives
    // back a carriage return for the low half-byte of one, a Ctrl-Z for that
    // of one, and for any other a byte that no byte with that low half is.
    VEMRA_AVX2 stop_masks split_stops(const char* text) const {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32));
        return {mask32(_mm256_cmpeq_epi8(low, lf_)) |
                    std::uint64_t{mask32(_mm256_cmpeq_epi8(high, lf_))} << 32,
                mask32(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(other_stops_, low), low)) |
                    std::uint64_t{
                        mask32(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(other_stops_, high), high))}
                        << 32};
    }

    // The common line (see portable_bytes) with no loop: the counts of
    // leading ones in the digit mask give the two runs of digits, a table
    // row for the two counts says whether they fit, and both numbers come
    // from one shuffle by that row. It puts the first number's digits at
    // the end of bytes 0 to 11 and the second's at the end of bytes 12 to
    // 15; two multiply-adds make four values of four digits, of which the
    // first three are joined.
    VEMRA_AVX2 bool common_line(const char* text, two_numbers& numbers) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i digits = _mm_sub_epi8(bytes, low(zero_));
        const auto digit_bits = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, low(nine_)), digits)));
        const auto blank_bits =
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, low(blank_))));
        const signed char* const row = common_line_row(digit_bits, blank_bits);
        if (row == nullptr) return false;
        const __m128i placed =
            _mm_shuffle_epi8(digits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
        const __m128i pairs = _mm_maddubs_epi16(placed, low(by_10_));
        const __m128i fours = _mm_madd_epi16(pairs, low(by_100_));
        const __m128i packed = _mm_packus_epi32(fours, fours);  // 16 bits each: a, b, c, d
        // a * 10^4 + b, and c.
        const __m128i joined = _mm_madd_epi16(packed, low(joins_));
        const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(joined));
        numbers = {static_cast<std::uint32_t>((both & 0xffffffffu) * 10000u + (both >> 32)),
                   static_cast<std::uint32_t>(_mm_extract_epi16(packed, 3))};
        return true;
    }

    // Two common lines at once, at `first` and at `second`, one in each
    // half of the register: the work of common_line for both, with one
    // instruction where it takes one per line. The run of digits that opens
    // each half ends at its lowest non-digit, the run after the blank at the
    // next one; the shuffle row of the two counts comes straight from those
    // two places, and three bits tell whether both lines fit. The first
    // numbers are joined in the register too.
    VEMRA_AVX2 bool common_lines(const char* first, const char* second, two_numbers& a,
                                 two_numbers& b) const {
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
        const __m256i digits = _mm256_sub_epi8(bytes, zero_);
        const std::uint32_t others =
            ~mask32(_mm256_cmpeq_epi8(_mm256_min_epu8(digits, nine_), digits));
        const std::uint64_t blank_bits = mask32(_mm256_cmpeq_epi8(bytes, blank_));
        // Each half's non-digits, with two more past its 16 bytes, so that
        // both places lie within 18 bits.
        const std::uint32_t others_a = others | 0x30000u;
        const std::uint32_t others_b = (others >> 16) | 0x30000u;
        const auto first_a = static_cast<unsigned>(std::countr_zero(others_a));
        const auto first_b = static_cast<unsigned>(std::countr_zero(others_b));
        const signed char* const row_a =
            row_at(first_a, static_cast<unsigned>(std::countr_zero(others_a & (others_a - 1))));
        const signed char* const row_b =
            row_at(first_b, static_cast<unsigned>(std::countr_zero(others_b & (others_b - 1))));
        if (((blank_bits >> first_a) & 1) == 0 || ((blank_bits >> (first_b + 16)) & 1) == 0 ||
            (row_a[1] & row_b[1] & 1) == 0) {
            return false;
        }
        const __m256i rows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row_a))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row_b)), 1);
        const __m256i placed = _mm256_shuffle_epi8(digits, rows);
        const __m256i pairs = _mm256_maddubs_epi16(placed, by_10_);
        const __m256i fours = _mm256_madd_epi16(pairs, by_100_);
        const __m256i packed = _mm256_packus_epi32(fours, fours);
        // In each half, 32-bit lanes of a * 10^4 + b and c, then the first
        // lane times 10^4 plus the second in a 64-bit lane.
        const __m256i joined = _mm256_madd_epi16(packed, joins_);
        const __m256i times =
            _mm256_add_epi64(_mm256_mul_epu32(joined, by_10000_32_), _mm256_srli_epi64(joined, 32));
        a = {static_cast<std::uint32_t>(_mm_cvtsi128_si32(low(times))),
             static_cast<std::uint32_t>(_mm256_extract_epi16(packed, 3))};
        b = {static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(times, 1))),
             static_cast<std::uint32_t>(_mm256_extract_epi16(packed, 11))};
        return true;
    }

    VEMRA_AVX2 bool blanks_then_number(const char* text, std::uint32_t& value) const {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
        const __m128i digits = _mm_sub_epi8(bytes, low(zero_));
        const auto digit_bits = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digits, low(nine_)), digits)));
        const auto blank_bits = static_cast<std::uint32_t>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, low(blank_)), _mm_cmpeq_epi8(bytes, low(tab_)))));
        const auto blank_count = static_cast<unsigned>(std::countr_one(blank_bits));
        const auto digit_count = static_cast<unsigned>(std::countr_one(digit_bits >> blank_count));
        if (blank_count == 0 || digit_count == 0 || blank_count + digit_count >= 16) return false;
        value = digits_value(text + blank_count, digit_count);
        return true;
    }

    VEMRA_AVX2 std::uint32_t blank_bits(const char* text) const {
        return mask32(blanks(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text))));
    }

    // The compares of the two halves joined before one move of their bits.
    VEMRA_AVX2 bool all_blanks(const char* text) const {
        const __m256i low = blanks(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)));
        const __m256i high =
            blanks(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32)));
        return mask32(_mm256_and_si256(low, high)) == ~std::uint32_t{0};
    }

    // Whether text[0, size) is all blanks and tabs (`size` 32 or more; the
    // last 32 bytes overlap the ones before). Asked first whether all are
    // blanks, the way long lines are mostly padded: one compare for 32
    // bytes where blanks and tabs take two and an or. The compares are
    // joined before one move of their bits.
    VEMRA_AVX2 bool all_blanks(const char* text, std::size_t size) const {
        __m256i all = _mm256_cmpeq_epi8(load(text + size - 32), blank_);
        std::size_t at = 0;
        for (; at + 64 < size; at += 64) {
            all = _mm256_and_si256(
                all, _mm256_and_si256(_mm256_cmpeq_epi8(load(text + at), blank_),
                                      _mm256_cmpeq_epi8(load(text + at + 32), blank_)));
        }
        if (at + 32 < size) all = _mm256_and_si256(all, _mm256_cmpeq_epi8(load(text + at), blank_));
        if (mask32(all) == ~std::uint32_t{0}) return true;
        all = blanks(load(text + size - 32));
        for (at = 0; at + 32 < size; at += 32) all = _mm256_and_si256(all, blanks(load(text + at)));
        return mask32(all) == ~std::uint32_t{0};
    }

  private:
    VEMRA_AVX2 static __m256i load(const char* text) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
    }

    // The shuffle row of a common line from the digit and blank bits of its
    // first 16 bytes, or nullptr if it is not one.
    static const signed char* common_line_row(std::uint32_t digit_bits, std::uint32_t blank_bits) {
        const auto first = static_cast<std::size_t>(std::countr_one(digit_bits));
        const auto second = static_cast<std::size_t>(std::countr_one(digit_bits >> (first + 1)));
        const signed char* const row = common_line_table.rows[first * 17 + second];
        if (((blank_bits >> first) & 1) == 0 || row[0] == 0) return nullptr;
        return row;
    }

    // The shuffle row for the runs of digits that end at `first` and, after
    // the blank there, at `end` (first + 1 + the second count).
    static const signed char* row_at(unsigned first, unsigned end) {
        return common_line_table.rows[first * 16 + end - 1];
    }

    VEMRA_AVX2 std::uint32_t mask32(__m256i hits) const {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
    }

    VEMRA_AVX2 std::uint32_t stops32(const char* text) const {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        return mask32(_mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(bytes, lf_), _mm256_cmpeq_epi8(bytes, cr_)),
            _mm256_cmpeq_epi8(bytes, sub_)));
    }

    // See sse2_bytes::in_range.
    VEMRA_AVX2 static __m256i in_range(__m256i bytes, __m256i low, __m256i span) {
        const __m256i shifted = _mm256_sub_epi8(bytes, low);
        return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, span), shifted);
    }

    VEMRA_AVX2 __m256i blanks(__m256i bytes) const {
        return _mm256_or_si256(_mm256_cmpeq_epi8(bytes, blank_), _mm256_cmpeq_epi8(bytes, tab_));
    }

    VEMRA_AVX2 static __m128i low(__m256i repeated) { return _mm256_castsi256_si128(repeated); }

    __m256i lf_, cr_, sub_;       // the stops
    __m256i zero_, nine_;         // digits: '0' + 0 to 9
    __m256i blank_, tab_, four_;  // white space: blank, tab + 0 to 4
    __m256i by_10_, by_100_;      // weights that join digits
    __m128i by_10000_;
    __m256i joins_;        // see common_line
    __m256i by_10000_32_;  // see common_lines
    __m256i other_stops_;  // see split_stops
};

}  // namespace vemra

#endif
