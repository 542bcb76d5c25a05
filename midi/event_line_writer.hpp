// Writes event lines fast, for files of millions of notes. Two tricks:
// - A tick below 10^8 (nearly every tick of every file) is turned into its
//   eight digits at once in a 64-bit register, two lanes of four digits
//   split into lanes of two and then of one, instead of a digit at a time.
//   The text is kept for the next line, which in time order often has the
//   same tick. Larger ticks take the plain conversion.
// - Each note number's text, the blank before it and the line feed after it
//   included, comes from a table, and is copied as one 8-byte word.
// Both write 'TICK NOTE' exactly as write_event_line does; a test holds them
// to it.
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "io/out_buffer.hpp"

namespace vemra::midi {

// The decimal digits of `tick` (below 10^8) in the bytes of a word, the first
// digit in the lowest byte, without leading zeros; `size` gets their count.
inline std::uint64_t eight_digits(std::uint32_t tick, std::size_t& size) {
    // Lanes of 32 bits: the high four digits in the low lane, as they come
    // first in memory, and the low four in the high one.
    std::uint64_t x = (tick / 10000) | (std::uint64_t{tick % 10000} << 32);
    // Each lane below 10^4: its hundreds into the low 16 bits, the rest into
    // the high 16 (x / 100 is x * 10486 >> 20 for x below 10^4).
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
    x = q | ((x - q * 100) << 16);
    // Each 16-bit lane below 100: its tens, then its units (x * 103 >> 10).
    q = ((x * 103) >> 10) & 0x000F000F000F000Fu;
    x = q | ((x - q * 10) << 8);
    // The first digit that is not zero is the lowest byte that is not; 0
    // keeps its one digit.
    const unsigned zeros = x == 0 ? 7 : static_cast<unsigned>(std::countr_zero(x)) / 8;
    size = 8 - zeros;
    return (x | 0x3030303030303030u) >> (8 * zeros);
}

class event_line_writer {
  public:
    explicit event_line_writer(out_buffer& out) : out_(out) {
        for (unsigned note = 0; note < 256; ++note) {
            char text[8] = {' '};
            char* end = std::to_chars(text + 1, text + 4, note).ptr;
            *end++ = '\n';
            std::memcpy(&notes_[note], text, 8);
            note_size_[note] = static_cast<std::uint8_t>(end - text);
        }
        text_ = eight_digits(0, tick_size_);
    }

    // `note` is 0 to 255.
    void write(std::uint64_t tick, unsigned note) {
        write_lines(1, [&](std::size_t, std::uint64_t& line_tick, unsigned& line_note) {
            line_tick = tick;
            line_note = note;
            return true;
        });
    }

    // Writes `count` lines: `line(i, tick, note)` gives the tick and note of
    // the i-th, or returns false where it is not written. The lines go into
    // the buffer a buffer's worth at a time, with the tick's text in locals,
    // which stay in registers: as members, every store of the text would
    // make them be read again, and each line's end would wait on that.
    template <typename Line>
    void write_lines(std::size_t count, Line&& line) {
        std::uint64_t tick = tick_;
        std::uint64_t text = text_;
        std::size_t size = tick_size_;
        for (std::size_t i = 0; i < count;) {
            const std::size_t lines = std::min(count - i, most_lines);
            char* const begin = out_.reserve(lines * most_bytes);
            char* at = begin;
            for (const std::size_t stop = i + lines; i < stop; ++i) {
                std::uint64_t line_tick;
                unsigned note;
                if (!line(i, line_tick, note)) continue;
                if (line_tick != tick) {
                    tick = line_tick;
                    if (tick < 100000000) {
                        text = eight_digits(static_cast<std::uint32_t>(tick), size);
                    } else {
                        size = static_cast<std::size_t>(std::to_chars(wide_, wide_ + 20, tick).ptr -
                                                        wide_);
                    }
                }
                // Fixed-size copies, which compile to a few moves.
                if (size <= 8) {
                    std::memcpy(at, &text, 8);
                } else {
                    std::memcpy(at, wide_, sizeof wide_);
                }
                std::memcpy(at + size, &notes_[note & 0xffu], 8);
                at += size + note_size_[note & 0xffu];
            }
            out_.commit(static_cast<std::size_t>(at - begin));
        }
        tick_ = tick;
        text_ = text;
        tick_size_ = size;
    }

  private:
    // The most bytes a line takes, with the words copied past its end, and
    // the lines that fit in the buffer.
    static constexpr std::size_t most_bytes = 24 + 8;
    static constexpr std::size_t most_lines = out_buffer::capacity / most_bytes;

    out_buffer& out_;
    std::uint64_t tick_ = 0;
    std::size_t tick_size_ = 0;
    std::uint64_t text_ = 0;  // the tick's digits, where it is below 10^8
    char wide_[24];           // and where it is not
    std::uint64_t notes_[256];
    std::uint8_t note_size_[256];
};

}  // namespace vemra::midi
