// The event-line pass in threads of its own, for large files: one thread
// decodes the tracks window by window (midi/note_windows.hpp), one sorts
// each window, and the calling thread writes the lines; the windows go
// along in batches (window_relay.hpp).
//
// Why: decoding, sorting and writing each take about a third of a run on a
// file of a million notes; side by side, a run takes about as long as the
// longest of them. The lines, counts and damage are the pass in one
// thread's, and a test holds them to the plain pass's.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "io/out_buffer.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/note_choice.hpp"
#include "midi/smf_layout.hpp"

namespace vemra::midi {

struct line_threads {
    // 2: decoding and sorting share a thread; 3 or more: each has its own.
    unsigned threads = 3;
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
