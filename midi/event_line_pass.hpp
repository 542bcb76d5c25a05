// The event lines of a file: every chosen note-on, as 'TICK NOTE', in time
// order across the tracks (ties in track order, then file order).
//
// Why a pass of its own: through the merge every event is copied whole three
// times (decoded, batched, sorted) and handed out one call at a time. Here
// the tracks are taken span by span (midi/note_spans.hpp), and each
// span's lines are written straight from its sorted records. The plain
// pass, over the merge (testing/plain_passes.hpp), is the reference a test
// holds this one to.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/out_buffer.hpp"
#include "midi/song_input.hpp"
#include "smf/problem.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::midi {

struct line_counts {
    std::uint64_t moved_out = 0;   // moved outside 0 to 127 by the transposition
    std::uint64_t past_range = 0;  // past vemra's time range (written all the same)
};

using track_damage = std::vector<std::pair<std::size_t, smf::problem>>;

// Writes the lines of `song`'s notes at the file's ticks and returns the
// damage met, by the file's track index, in track order.
track_damage write_event_lines(out_buffer& out, const song_input& song, line_counts& counts);

}  // namespace vemra::midi
