// The note-ons of a song's tracks in time order, through the merge, each
// with what its choice makes of it: for the passes that need no speed (the
// ticks --textconv marks, the plain event lines that tests hold the fast
// ones to).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "midi/note_choice.hpp"
#include "midi/song_input.hpp"
#include "smf/event_merge.hpp"

namespace vemra::midi {

// Hands `take(file_tick, verdict, number)` each note-on, `number` being the
// note drawn where `verdict` is drawn; returns the damage the merge met.
template <typename Take>
std::vector<std::pair<std::size_t, smf::problem>> walk_note_ons(const song_input& song,
                                                                Take&& take) {
    smf::event_merge merge(song.file, song.layout, song.tracks);
    smf::track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        if (e.kind != smf::track_event::note_on) continue;
        std::uint8_t number = 0;
        const note_verdict verdict = choose_note(song.choice, e, song.tracks[slot], number);
        take(e.tick, verdict, number);
    }
    return merge.damage();
}

}  // namespace vemra::midi
