#include "midi/song_passes.hpp"

#include <utility>

#include "midi/score_drawing.hpp"
#include "midi/windowed_drawing.hpp"
#include "midi/windowed_scan.hpp"

namespace vemra::midi {

namespace {

// Held notes need the note-offs of every track in time order: the merge.
track_damage draw(out_buffer& out, const song_input& song, kept_notes* kept, score_plan plan,
                  const song_facts& facts) {
    if (kept == nullptr) return draw_score(out, song, std::move(plan), facts.grace_onsets);
    draw_kept_score(out, *kept, song.tracks.size(), std::move(plan), facts);
    return facts.damage;
}

}  // namespace

const song_passes& windowed_passes() {
    static constexpr song_passes passes{scan_song_by_windows, draw, write_event_lines, true};
    return passes;
}

}  // namespace vemra::midi
