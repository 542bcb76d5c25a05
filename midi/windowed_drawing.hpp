// The second pass of --score without a merge of the tracks, for scores
// without held notes: each track is read in turn over a window of rows
// (converter/score_rows says why). The bytes are draw_score's, and a test
// holds them to it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "midi/score_drawing.hpp"

namespace vemra::midi {

// What draw_score gives for the same arguments; `plan.held` must be false.
// `last_note` is the tick of the last note drawn, if any, as the first pass
// finds it (song_facts::end): the score ends at its row or at the last
// words, whichever is later.
std::vector<std::pair<std::size_t, problem>> draw_score_by_windows(
    out_buffer& out, std::span<const std::uint8_t> file, const smf_layout& layout,
    std::span<const std::size_t> tracks, const note_choice& choice, const tick_scale& scale,
    score_plan plan, std::span<const syllable> words, std::optional<std::uint64_t> last_note);

}  // namespace vemra::midi
