#include "midi/grace_notes.hpp"

#include <algorithm>

#include "midi/song_scan.hpp"

namespace vemra::midi {

namespace {

// The grace notes for the margin, in time order (in the merge's order at a
// tick), each at its main note's onset, or its lead's where the main note
// is drawn there.
void margin_graces(const std::vector<grace_onset>& list, song_facts& facts) {
    auto shown_at = [](const grace_onset* g) { return g->on_beat ? g->lead_tick : g->main_tick; };
    std::vector<const grace_onset*> by_time;
    by_time.reserve(list.size());
    for (const grace_onset& g : list) by_time.push_back(&g);
    std::stable_sort(
        by_time.begin(), by_time.end(),
        [&](const grace_onset* x, const grace_onset* y) { return shown_at(x) < shown_at(y); });
    facts.graces.clear();
    facts.graces.reserve(list.size());
    for (const grace_onset* g : by_time) facts.graces.push_back({shown_at(g), g->number});
}

}  // namespace

void add_graces(std::vector<grace_onset> list, song_facts& facts) {
    std::sort(list.begin(), list.end());
    list.shrink_to_fit();
    margin_graces(list, facts);
    facts.grace_onsets = std::move(list);
}

void place_on_beat(song_facts& facts, const row_span& rows) {
    // How far a tick lies from its row's line, in parts of a tick.
    auto off_line = [&rows](std::uint64_t tick) {
        const auto t = static_cast<std::int64_t>(tick);
        const std::int64_t away = (t - rows.origin) * rows.parts - rows.row_of(t) * rows.whole;
        return away < 0 ? -away : away;
    };
    bool moved = false;
    for (grace_onset& g : facts.grace_onsets) {
        if (g.leads()) {
            g.on_beat = g.one_main &&
                        rows.row_of(static_cast<std::int64_t>(g.lead_tick)) !=
                            rows.row_of(static_cast<std::int64_t>(g.main_tick)) &&
                        off_line(g.lead_tick) < off_line(g.main_tick);
            moved = moved || g.on_beat;
        }
    }
    if (!moved) return;
    // A lead is the one note at its tick of its track and channel.
    std::vector<grace_onset>& list = facts.grace_onsets;
    for (grace_onset& g : list) {
        if (g.leads()) continue;
        grace_onset lead;
        lead.tick = g.lead_tick;
        lead.slot = g.slot;
        lead.channel = g.channel;
        const auto at = std::lower_bound(list.begin(), list.end(), lead);
        if (at != list.end() && at->leads() && at->tick == g.lead_tick && at->slot == g.slot &&
            at->channel == g.channel)
            g.on_beat = at->on_beat;
    }
    margin_graces(list, facts);
}

void move_kept_mains(const song_facts& facts) {
    for (const grace_onset& g : facts.grace_onsets) {
        if (!g.leads() || !g.on_beat || g.record == nullptr || g.main_record == nullptr) continue;
        *g.record = (*g.record & ~std::uint32_t{0xFF}) | g.main_number;
        kept_notes::mark_grace(g.main_record);
    }
}

}  // namespace vemra::midi
