#include "midi/event_line_pass.hpp"

#include "midi/event_line_writer.hpp"
#include "midi/note_spans.hpp"
#include "midi/song_scan.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {

track_damage write_event_lines(out_buffer& out, const song_input& song, line_counts& counts) {
    span_walk walk(song);
    event_line_writer writer(out);
    span_notes notes;
    while (walk.next(notes)) write_span(writer, counts, notes.arrange());
    return walk.damage();
}

}  // namespace vemra::midi
