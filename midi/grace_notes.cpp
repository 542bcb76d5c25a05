#include "midi/grace_notes.hpp"

#include <algorithm>

#include "midi/song_scan.hpp"

namespace vemra::midi {

void add_graces(std::vector<grace_onset> list, song_facts& facts) {
    std::sort(list.begin(), list.end());
    std::vector<const grace_onset*> by_main;
    by_main.reserve(list.size());
    for (const grace_onset& g : list) by_main.push_back(&g);
    std::stable_sort(
        by_main.begin(), by_main.end(),
        [](const grace_onset* a, const grace_onset* b) { return a->main_tick < b->main_tick; });
    facts.graces.clear();
    for (const grace_onset* g : by_main) facts.graces.push_back({g->main_tick, g->number});
    facts.grace_onsets = std::move(list);
}

}  // namespace vemra::midi
