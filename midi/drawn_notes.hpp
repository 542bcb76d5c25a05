// What choose_note says of every note of one track, as a table by channel
// and note number, for the passes that look at each note of a big file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/note_choice.hpp"

namespace vemra::midi {

class drawn_notes {
  public:
    // Entries at or above left_out are not drawn.
    static constexpr std::uint8_t left_out = 0x80;
    static constexpr std::uint8_t moved_out = 0x81;

    drawn_notes(const note_choice& choice, std::size_t track) {
        smf::track_event e;
        for (unsigned channel = 0; channel < 16; ++channel) {
            for (unsigned note = 0; note < 128; ++note) {
                e.channel = static_cast<std::uint8_t>(channel);
                e.number = static_cast<std::uint8_t>(note);
                std::uint8_t number = 0;
                const note_verdict verdict = choose_note(choice, e, track, number);
                table_[channel * 128 + note] = entry(verdict, number);
            }
        }
    }

    // What choose_note's verdict and number make an entry.
    static std::uint8_t entry(note_verdict verdict, std::uint8_t number) {
        return verdict == note_verdict::drawn       ? number
               : verdict == note_verdict::moved_out ? moved_out
                                                    : left_out;
    }

    // The number a note is drawn as, or left_out or moved_out; `note` is
    // below 128.
    std::uint8_t operator()(std::uint8_t channel, std::uint8_t note) const {
        return table_[(channel & 0x0Fu) * 128u + (note & 0x7Fu)];
    }

    bool operator==(const drawn_notes&) const = default;

  private:
    std::array<std::uint8_t, 16 * 128> table_{};
};

// The tables of the tracks of a pass, each different table once: most
// tracks draw the same notes, and one table stays in the cache.
class drawn_notes_by_track {
  public:
    // For `tracks`, the file's indices. choose_note looks at a track only
    // through whether it is chosen, so the tables are made once for the
    // tracks chosen and once for the others: a table is 2048 choices, and
    // making one for each track cost a short song more than decoding it.
    drawn_notes_by_track(const note_choice& choice, std::span<const std::size_t> tracks) {
        constexpr std::size_t none = SIZE_MAX;
        std::array<std::size_t, 2> made{none, none};  // by whether the track is chosen
        for (const std::size_t t : tracks) {
            std::size_t& table = made[choice.tracks[t] != 0 ? 1 : 0];
            if (table == none) {
                table = tables_.size();
                tables_.emplace_back(choice, t);
            }
            index_.push_back(table);
        }
    }

    // The table of tracks[slot].
    const drawn_notes& operator[](std::size_t slot) const { return tables_[index_[slot]]; }

  private:
    std::vector<drawn_notes> tables_;
    std::vector<std::size_t> index_;  // by slot
};

}  // namespace vemra::midi
