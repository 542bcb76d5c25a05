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
    // of a key let go are alike. A main note drawn on the beat is struck at
    // its lead's tick, and not at its own.
    std::size_t next_grace = 0;
    std::vector<const grace_onset*> open_graces;
    std::vector<const grace_onset*> moved_mains;
    auto grace = [&](std::uint64_t tick) -> const grace_onset* {
        while (next_grace < graces.size() &&
               (graces[next_grace].tick < tick ||
                (graces[next_grace].tick == tick && graces[next_grace].slot < slot)))
            ++next_grace;
        for (std::size_t g = next_grace;
             g < graces.size() && graces[g].tick == tick && graces[g].slot == slot; ++g)
            if (graces[g].channel == e.channel && graces[g].key == e.number) return &graces[g];
        return nullptr;
    };
    // The first of `list` that `match` holds for, taken out of it.
    auto take = [&](std::vector<const grace_onset*>& list, auto&& match) {
        for (auto g = list.begin(); g != list.end(); ++g) {
            if (match(**g)) {
                list.erase(g);
                return true;
            }
        }
        return false;
    };
    auto main_note = [&](const grace_onset& g) {
        return g.main_tick == e.tick && g.slot == slot && g.channel == e.channel &&
               g.main_key == e.number;
    };
    auto grace_end = [&](const grace_onset& g) {
        return g.end == e.tick && g.slot == slot && g.channel == e.channel && g.key == e.number;
    };
    while (merge.next(e, slot)) {
        if (e.kind != smf::track_event::note_on && e.kind != smf::track_event::note_off) continue;
        std::uint8_t number = 0;
        if (choose_note(song.choice, e, song.tracks[slot], number) != note_verdict::drawn) continue;
        const std::uint64_t tick = e.tick;
        if (tick > last_tick) continue;
        const auto time = static_cast<std::int32_t>(tick);
        const auto voice = static_cast<std::uint16_t>(slot);
        if (e.kind == smf::track_event::note_on) {
            if (!moved_mains.empty() && take(moved_mains, main_note)) continue;
            if (const grace_onset* g = graces.empty() ? nullptr : grace(tick)) {
                if (held) open_graces.push_back(g);
                if (g->leads() && g->on_beat) {
                    writer.note(time, g->main_number, unspelt, voice);
                    moved_mains.push_back(g);
                }
                continue;
            }
            writer.note(time, number, unspelt, voice);
        } else {
            if (!open_graces.empty() && take(open_graces, grace_end)) continue;
            writer.release(time, number);
        }
    }
    writer.finish();
    return merge.damaged_places();
}

}  // namespace vemra::midi
