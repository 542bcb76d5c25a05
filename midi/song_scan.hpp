// What the first of the two passes over a file that --score and --options
// make finds: what the notes to be drawn and the signatures of the song say,
// from which the options are chosen. The second pass draws. The program
// makes it as windowed_scan does; the plain pass over the merged tracks
// (testing/plain_scan.hpp) is what a test holds it to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "midi/grace_notes.hpp"
#include "midi/note_choice.hpp"
#include "midi/song_input.hpp"
#include "plan/song_summary.hpp"
#include "smf/problem.hpp"
#include "staff/time_range.hpp"

namespace vemra::midi {

// The key of a key signature's count of sharps (flats below 0, as two's
// complement), if vemra has it: seven sharps (C sharp major) sound as five
// flats (D flat), and the other way round, since vemra's keys go up to six.
inline std::optional<std::int16_t> read_key(std::uint8_t sharps_byte) {
    int sharps = static_cast<std::int8_t>(sharps_byte);
    if (sharps == 7) sharps = -5;
    if (sharps == -7) sharps = 5;
    if (sharps < -6 || sharps > 6) return std::nullopt;
    return static_cast<std::int16_t>(sharps);
}

// The microseconds a quarter note of a set tempo's three bytes.
inline std::uint32_t read_tempo(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2];
}

// What the first pass finds: the summary the score is planned from, and
// what the file's reading met on the way.
struct song_facts : plan::song_summary {
    explicit song_facts(std::uint32_t division) : plan::song_summary(division) {}

    std::uint64_t moved_out = 0;   // notes moved outside 0 to 127 by the transposition
    std::uint64_t past_range = 0;  // notes past last_tick, which are not drawn
    std::vector<char> drawing;     // by the track's place in `tracks`: draws a note
    // The grace notes (midi/grace_notes.hpp), in the merge's order: drawn in
    // the margin (song_summary::graces) where it is drawn, not on the staff.
    std::vector<grace_onset> grace_onsets;
    std::vector<std::pair<std::size_t, smf::problem>> damage;  // by the file's track index
};

}  // namespace vemra::midi
