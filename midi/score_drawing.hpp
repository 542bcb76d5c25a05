// The second pass of --score over the merged tracks: the notes to be drawn,
// with the note-offs where they are wanted, handed to the converter as
// numbers. The program draws held notes so, which need every note's end in
// time order; the others it draws from the notes its first pass kept
// (windowed_drawing), which is held to this.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/out_buffer.hpp"
#include "midi/grace_notes.hpp"
#include "midi/song_input.hpp"
#include "plan/lyrics.hpp"
#include "smf/problem.hpp"
#include "staff/score_writer.hpp"

namespace vemra::midi {

// Draws the notes of the song's tracks that its choice draws, with the
// plan's margin, as `plan` says; returns the damage met, by the file's
// track index. Notes past vemra's last tick are left out, and where the
// margin is drawn, the `graces` (in the merge's order), which it shows.
std::vector<std::pair<std::size_t, smf::problem>> draw_score(out_buffer& out,
                                                             const song_input& song,
                                                             score_plan plan,
                                                             std::span<const grace_onset> graces);

}  // namespace vemra::midi
