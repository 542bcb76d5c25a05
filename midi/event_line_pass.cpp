#include "midi/event_line_pass.hpp"

#include "midi/event_line_writer.hpp"
#include "midi/event_lines.hpp"
#include "midi/note_spans.hpp"
#include "midi/song_scan.hpp"
#include "smf/event_merge.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {

track_damage write_event_lines(out_buffer& out, const song_input& song, line_counts& counts) {
    span_walk walk(song);
    event_line_writer writer(out);
    span_notes notes;
    while (walk.next(notes)) write_span(writer, counts, notes.arrange());
    return walk.damage();
}

track_damage write_event_lines_plain(out_buffer& out, const song_input& song, line_counts& counts) {
    event_merge merge(song.file, song.layout, song.tracks);
    track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        if (e.kind != track_event::note_on) continue;
        std::uint8_t number = 0;
        const note_verdict verdict = choose_note(song.choice, e, song.tracks[slot], number);
        if (verdict == note_verdict::moved_out) ++counts.moved_out;
        if (verdict != note_verdict::drawn) continue;
        if (e.tick > last_tick) ++counts.past_range;
        write_event_line(out, e.tick, number);
    }
    return merge.damage();
}

}  // namespace vemra::midi
