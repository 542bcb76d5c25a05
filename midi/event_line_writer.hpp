// Writes event lines fast, for files of millions of notes. Two tricks:
// - The tick is kept as decimal text, and a later tick that is a little
//   larger (as the next tick in time order nearly always is) is added to
//   that text digit by digit, carrying, instead of being converted afresh.
// - Each note number's text, line feed included, comes from a table.
// Both write 'TICK NOTE' exactly as write_event_line does; a test holds them
// to it.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

#include "io/out_buffer.hpp"

namespace vemra::midi {

class event_line_writer {
  public:
    explicit event_line_writer(out_buffer& out) : out_(out) {
        for (unsigned note = 0; note < 256; ++note) {
            char* at = notes_[note];
            char* end = std::to_chars(at, at + 3, note).ptr;
            *end++ = '\n';
            note_size_[note] = static_cast<std::uint8_t>(end - at);
        }
        set_tick(0);
    }

    // `note` is 0 to 255.
    void write(std::uint64_t tick, unsigned note) {
        if (tick != tick_) move_tick(tick);
        char* const at = out_.reserve(tick_room + 4);
        // Fixed-size copies, which compile to a few moves.
        std::memcpy(at, digits_ + tick_room - tick_size_, tick_room);
        char* const after = at + tick_size_;
        std::memcpy(after, notes_[note & 0xffu], 4);
        out_.commit(tick_size_ + note_size_[note & 0xffu]);
    }

  private:
    // 20 digits at most, then the blank.
    static constexpr std::size_t tick_room = 21;

    void set_tick(std::uint64_t tick) {
        char text[20];
        const auto size = static_cast<std::size_t>(std::to_chars(text, text + 20, tick).ptr - text);
        std::memset(digits_, '0', sizeof digits_);
        std::memcpy(digits_ + tick_room - 1 - size, text, size);
        digits_[tick_room - 1] = ' ';
        tick_ = tick;
        tick_size_ = size + 1;
    }

    void move_tick(std::uint64_t tick) {
        if (tick < tick_ || tick - tick_ > 999) return set_tick(tick);
        // Adds the difference at the last digit and carries leftward. The
        // leftmost digit written, if it lies before the text's first digit,
        // is not zero and becomes the first.
        unsigned add = static_cast<unsigned>(tick - tick_);
        std::size_t at = tick_room - 2;
        for (;;) {
            const unsigned sum = static_cast<unsigned>(digits_[at] - '0') + add;
            digits_[at] = static_cast<char>('0' + sum % 10);
            add = sum / 10;
            if (add == 0 || at == 0) break;
            --at;
        }
        const std::size_t first = tick_room - tick_size_;
        if (at < first) tick_size_ = tick_room - at;
        tick_ = tick;
    }

    out_buffer& out_;
    std::uint64_t tick_ = 0;
    std::size_t tick_size_ = 0;
    char digits_[tick_room];  // zero-padded digits, then the blank
    char notes_[256][4];
    std::uint8_t note_size_[256];
};

}  // namespace vemra::midi
