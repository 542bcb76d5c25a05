// The second pass of --score without a merge of the tracks, for scores
// without held notes: each track is read in turn over a window of rows
// (converter/score_rows says why). The bytes are draw_score's, and a test
// holds them to it.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "midi/kept_notes.hpp"
#include "midi/score_drawing.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

// What draw_score gives for the same arguments; `plan.held` must be false.
// `facts` are what the first pass found over the same tracks with the same
// choice: the score ends at the row of the last note drawn (song_facts::end)
// or of the last words, whichever is later. A track that draws no note is
// not read again, and its damage is the first pass's: the damage found in a
// track depends on its bytes alone.
std::vector<std::pair<std::size_t, problem>> draw_score_by_windows(
    out_buffer& out, std::span<const std::uint8_t> file, const smf_layout& layout,
    std::span<const std::size_t> tracks, const note_choice& choice, const tick_scale& scale,
    score_plan plan, std::span<const syllable> words, const song_facts& facts);

// The same score drawn from the notes that the first pass kept, `facts`,
// for `tracks` tracks; the damage is the first pass's.
void draw_kept_score(out_buffer& out, kept_notes& kept, std::size_t tracks, score_plan plan,
                     std::span<const syllable> words, const song_facts& facts);

}  // namespace vemra::midi
