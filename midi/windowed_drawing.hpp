// The second pass of --score without a merge of the tracks, for scores
// without held notes: the notes the first pass kept (midi/kept_notes.hpp),
// each track's in turn over a block of rows (staff/score_rows says
// why). The bytes are draw_score's, and a test holds them to it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "midi/kept_notes.hpp"
#include "midi/score_drawing.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

// What draw_score gives for the same tracks and choice, drawn from the notes
// that the first pass kept, for `tracks` tracks; `plan.held` must be false.
// `facts` are what that pass found: the score ends at the row of the last
// note drawn (song_facts::end) or the margin's last, whichever is later. The
// damage is the first pass's: the damage found in a track depends on its
// bytes alone.
void draw_kept_score(out_buffer& out, kept_notes& kept, std::size_t tracks, score_plan plan,
                     const song_facts& facts);

}  // namespace vemra::midi
