// What choose_note says of every note of one track, as a table by channel
// and note number, for the passes that look at each note of a big file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "midi/note_choice.hpp"

namespace vemra::midi {

class drawn_notes {
  public:
    // Entries at or above left_out are not drawn.
    static constexpr std::uint8_t left_out = 0x80;
    static constexpr std::uint8_t moved_out = 0x81;

    drawn_notes(const note_choice& choice, std::size_t track) {
        track_event e;
        for (unsigned channel = 0; channel < 16; ++channel) {
            for (unsigned note = 0; note < 128; ++note) {
                e.channel = static_cast<std::uint8_t>(channel);
                e.a = static_cast<std::uint8_t>(note);
                std::uint8_t number = 0;
                const note_verdict verdict = choose_note(choice, e, track, number);
                table_[channel * 128 + note] = verdict == note_verdict::drawn       ? number
                                               : verdict == note_verdict::moved_out ? moved_out
                                                                                    : left_out;
            }
        }
    }

    // The number a note is drawn as, or left_out or moved_out; `note` is
    // below 128.
    std::uint8_t operator()(std::uint8_t channel, std::uint8_t note) const {
        return table_[(channel & 0x0Fu) * 128u + (note & 0x7Fu)];
    }

  private:
    std::array<std::uint8_t, 16 * 128> table_{};
};

}  // namespace vemra::midi
