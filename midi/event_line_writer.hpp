// Writes event lines fast, for files of millions of notes. The tricks:
// - A tick below 10^8 (nearly every tick of every file) is written as two
//   halves of four digits, each read from a table of the texts of 0 to
//   9999. The high half changes seldom in time order, and its text, without
//   its leading zeros, is kept, with the first tick it stands for: a tick
//   within ten thousand of that takes its low half by a subtraction, with
//   no division. The low half walks through the table in order, so the
//   table stays in cache. Larger ticks take the plain conversion.
// - The tick's text is kept for the next line, which in time order often
//   has the same tick.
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

// The text of four digits, the first in the lowest byte, without its
// leading zeros (0 keeps one); `size` gets the digits left.
inline std::uint32_t trimmed(std::uint32_t four, std::size_t& size) {
    const std::uint32_t digits = four & 0x0F0F0F0Fu;
    const unsigned zeros = digits == 0 ? 3 : static_cast<unsigned>(std::countr_zero(digits)) / 8;
    size = 4 - zeros;
    return four >> (8 * zeros);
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
        for (std::uint32_t n = 0; n < 10000; ++n) {
            char text[4] = {static_cast<char>('0' + n / 1000),
                            static_cast<char>('0' + n / 100 % 10),
                            static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
            std::memcpy(&four_[n], text, 4);
        }
        text_ = trimmed(four_[0], tick_size_);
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
        std::uint32_t high = high_;
        std::uint32_t high_text = high_text_;
        std::size_t high_size = high_size_;
        std::uint64_t base = base_;
        for (std::size_t i = 0; i < count;) {
            const std::size_t lines = std::min(count - i, most_lines);
            char* const begin = out_.reserve(lines * most_bytes);
            char* at = begin;
            for (const std::size_t stop = i + lines; i < stop; ++i) {
                std::uint64_t line_tick;
                unsigned note;
                if (!line(i, line_tick, note)) continue;
                if (line_tick - base < 10000 && high_size != 0) {
                    // Within the run of ten thousand ticks of the last high
                    // half. Whether the tick is the last line's is not asked
                    // here: where ticks are shared now and then, that branch
                    // would be mispredicted more than the text costs.
                    tick = line_tick;
                    text = high_text | std::uint64_t{four_[tick - base]} << (8 * high_size);
                    size = high_size + 4;
                } else if (line_tick != tick) {
                    tick = line_tick;
                    if (tick < 100000000) {
                        const auto t = static_cast<std::uint32_t>(tick);
                        const std::uint32_t h = t / 10000;
                        const std::uint32_t low = four_[t - h * 10000];
                        if (h == 0) {
                            text = trimmed(low, size);
                        } else {
                            if (h != high) {
                                high = h;
                                base = std::uint64_t{h} * 10000;
                                high_text = trimmed(four_[h], high_size);
                            }
                            text = high_text | std::uint64_t{low} << (8 * high_size);
                            size = high_size + 4;
                        }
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
        high_ = high;
        high_text_ = high_text;
        high_size_ = high_size;
        base_ = base;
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
    // The high half of the last such tick of five digits or more, and its text.
    std::uint32_t high_ = 0;
    std::uint32_t high_text_ = 0;
    std::size_t high_size_ = 0;  // 0 until a tick of five digits or more
    std::uint64_t base_ = 0;     // high_ * 10000
    std::uint32_t four_[10000];  // the texts of 0 to 9999, of four digits each
    std::uint64_t notes_[256];
    std::uint8_t note_size_[256];
};

}  // namespace vemra::midi
