// A pass over a file of its own for what the choices of a score weigh by
// how long and how loud the notes are: the ticks the notes of each pitch
// class sound (for the key guess), and the accents by beat of the bar (for
// moving the bars). The plain passes make it after their first pass, where
// those choices are to be made; the program weighs the notes in its first
// pass (midi/windowed_weights.hpp), which is held to this one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "midi/song_input.hpp"
#include "midi/song_scan.hpp"
#include "plan/bar_offset.hpp"

namespace vemra::midi {

// Fills facts.durations, and facts.accents where `meter` is given, from the
// notes of the song's tracks that its choice draws, but the drums'. A note
// sounds from its note-on to the first note-off of its channel and number
// that follows in its track (the earliest note first); one without a
// note-off sounds a sixteenth, `division` / 4 ticks.
void weigh_notes(song_facts& facts, const song_input& song, std::uint32_t division,
                 const std::optional<plan::lead_in_meter>& meter);

}  // namespace vemra::midi
