// The second pass of --score: the notes to be drawn, with the note-offs
// where they are wanted, handed to the converter as numbers, over
// the merged tracks: the plain pass that windowed_drawing, which the program
// runs, is held to.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/out_buffer.hpp"
#include "midi/note_choice.hpp"
#include "plan/lyrics.hpp"
#include "smf/problem.hpp"
#include "smf/smf_layout.hpp"
#include "smf/tick_scale.hpp"
#include "staff/score_writer.hpp"

namespace vemra::midi {

// Draws the notes of `tracks` (the file's indices) that `choice` draws, with
// the plan's margin, as `plan` says; returns the damage met, by
// the file's track index. Notes past vemra's last tick are left out.
std::vector<std::pair<std::size_t, problem>> draw_score(out_buffer& out,
                                                        std::span<const std::uint8_t> file,
                                                        const smf_layout& layout,
                                                        std::span<const std::size_t> tracks,
                                                        const note_choice& choice,
                                                        const tick_scale& scale, score_plan plan);

}  // namespace vemra::midi
