#include "midi/score_drawing.hpp"

#include "midi/song_scan.hpp"
#include "smf/event_merge.hpp"

namespace vemra::midi {

std::vector<std::pair<std::size_t, smf::problem>> draw_score(out_buffer& out,
                                                             const song_input& song,
                                                             score_plan plan,
                                                             std::span<const grace_onset> graces) {
    const bool held = plan.held;
    if (!plan.margin.on) graces = {};
    // Notes before the first row (with -L) are the writer's to leave out.
    score_writer writer(out, std::move(plan));
    // In the score's ticks: notes of one score tick come in track order, as
    // the kept notes are drawn.
    smf::event_merge merge(song.file, song.layout, song.tracks,
                           held ? smf::note_offs : smf::no_extras, song.scale);
    smf::track_event e;
    std::size_t slot = 0;
    // The grace notes come in the merge's order; those struck and not yet
    // let go, whose note-offs are not drawn either: at one tick, the notes
    // of a key let go are alike.
    std::size_t next_grace = 0;
    std::vector<grace_onset> open_graces;
    auto grace = [&](std::uint64_t tick) {
        while (next_grace < graces.size() &&
               (graces[next_grace].tick < tick ||
                (graces[next_grace].tick == tick && graces[next_grace].slot < slot)))
            ++next_grace;
        for (std::size_t g = next_grace;
             g < graces.size() && graces[g].tick == tick && graces[g].slot == slot; ++g)
            if (graces[g].channel == e.channel && graces[g].key == e.number) {
                if (held) open_graces.push_back(graces[g]);
                return true;
            }
        return false;
    };
    auto grace_ends = [&] {
        for (auto g = open_graces.begin(); g != open_graces.end(); ++g) {
            if (g->end == e.tick && g->slot == slot && g->channel == e.channel &&
                g->key == e.number) {
                open_graces.erase(g);
                return true;
            }
        }
        return false;
    };
    while (merge.next(e, slot)) {
        if (e.kind != smf::track_event::note_on && e.kind != smf::track_event::note_off) continue;
        std::uint8_t number = 0;
        if (choose_note(song.choice, e, song.tracks[slot], number) != note_verdict::drawn) continue;
        const std::uint64_t tick = e.tick;
        if (tick > last_tick) continue;
        const auto time = static_cast<std::int32_t>(tick);
        if (e.kind == smf::track_event::note_on) {
            if (!graces.empty() && grace(tick)) continue;
            writer.note(time, number, unspelt, static_cast<std::uint16_t>(slot));
        } else {
            if (!open_graces.empty() && grace_ends()) continue;
            writer.release(time, number);
        }
    }
    writer.finish();
    return merge.damaged_places();
}

}  // namespace vemra::midi
