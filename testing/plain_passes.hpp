// The plain passes over the merge of the tracks, one event at a time in
// time order, which the program's windowed passes are held to: the first
// pass (plain_scan) with the notes weighed in a pass of their own
// (plain_weights), the score drawn through the merge, and the event lines.
#pragma once

#include "midi/event_line_pass.hpp"
#include "midi/song_passes.hpp"

namespace vemra::midi {

// The event lines through the merge.
track_damage write_event_lines_plain(out_buffer& out, const song_input& song, line_counts& counts);

// The plain passes, for run().
const song_passes& plain_passes();

}  // namespace vemra::midi
