#include "testing/plain_passes.hpp"

#include <optional>
#include <utility>

#include "midi/event_lines.hpp"
#include "midi/score_drawing.hpp"
#include "plan/score_setup.hpp"
#include "smf/event_merge.hpp"
#include "testing/plain_scan.hpp"
#include "testing/plain_weights.hpp"

namespace vemra::midi {

namespace {

song_facts scan(const song_input& song, std::uint32_t spacing_division, bool texts,
                const plan::score_overrides& given, kept_notes*) {
    song_facts facts = scan_song(song, spacing_division, texts);
    const std::optional<plan::lead_in_meter> meter =
        accent_question(facts, spacing_division, given);
    if (meter || needs_durations(facts, given)) weigh_notes(facts, song, spacing_division, meter);
    return facts;
}

track_damage draw(out_buffer& out, const song_input& song, kept_notes*, score_plan plan,
                  const song_facts&) {
    return draw_score(out, song, std::move(plan));
}

}  // namespace

track_damage write_event_lines_plain(out_buffer& out, const song_input& song, line_counts& counts) {
    smf::event_merge merge(song.file, song.layout, song.tracks);
    smf::track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        if (e.kind != smf::track_event::note_on) continue;
        std::uint8_t number = 0;
        const note_verdict verdict = choose_note(song.choice, e, song.tracks[slot], number);
        if (verdict == note_verdict::moved_out) ++counts.moved_out;
        if (verdict != note_verdict::drawn) continue;
        if (e.tick > last_tick) ++counts.past_range;
        write_event_line(out, e.tick, number);
    }
    return merge.damage();
}

const song_passes& plain_passes() {
    static constexpr song_passes passes{scan, draw, write_event_lines_plain, false};
    return passes;
}

}  // namespace vemra::midi
