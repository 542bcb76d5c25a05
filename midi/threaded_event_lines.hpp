// The event-line pass in threads of its own, for large files. The calling
// thread decodes the tracks window by window (midi/note_windows.hpp), or
// where there are threads enough, the first half of them while another
// thread decodes the rest into the same windows (midi/split_walk.hpp); one
// to three threads sort the windows and write their lines, and send them
// out in order. The windows go along in batches (window_relay.hpp).
//
// Why: in one thread, decoding, sorting and writing each take about a third
// of a run on a file of a million notes. Side by side, a run takes about as
// long as the decoding of half the tracks. The thread that decodes the
// (first) tracks is the one that read the file, whose bytes are still in
// its caches. The lines, counts and damage are the plain pass's, and a test
// holds them to it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "io/out_buffer.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/note_choice.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::midi {

struct line_threads {
    // How many threads in all, 2 at the fewest: with 2, one thread sorts
    // and writes; with 3, two do; with 4 or more, the tracks are split
    // between two decoding threads (where there are two tracks or more),
    // and up to three sort and write.
    unsigned threads = 2;
    // A batch is handed on once it holds this many notes.
    std::size_t batch_notes = 8192;
};

// write_event_lines in threads. Nothing, with nothing written, if no thread
// is to be had. A failure to decode or sort (no memory) is thrown here after
// the lines before it are written; a failed write (io_failure) stops the
// other threads, which this waits for.
std::optional<track_damage> write_event_lines_in_threads(
    out_buffer& out, std::span<const std::uint8_t> file, const smf_layout& layout,
    std::span<const std::size_t> tracks, const note_choice& choice, line_counts& counts,
    const line_threads& how);

}  // namespace vemra::midi
