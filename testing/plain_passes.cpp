#include "testing/plain_passes.hpp"

#include <optional>
#include <utility>

#include "midi/event_lines.hpp"
#include "midi/note_on_walk.hpp"
#include "midi/score_drawing.hpp"
#include "plan/score_setup.hpp"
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
                  const song_facts& facts) {
    return draw_score(out, song, std::move(plan), facts.grace_onsets);
}

}  // namespace

track_damage write_event_lines_plain(out_buffer& out, const song_input& song, line_counts& counts) {
    return walk_note_ons(song, [&](std::uint64_t tick, note_verdict verdict, std::uint8_t number) {
        if (verdict == note_verdict::moved_out) ++counts.moved_out;
        if (verdict != note_verdict::drawn) return;
        if (tick > last_tick) ++counts.past_range;
        write_event_line(out, tick, number);
    });
}

const song_passes& plain_passes() {
    static constexpr song_passes passes{scan, draw, write_event_lines_plain, false};
    return passes;
}

}  // namespace vemra::midi
