#include "plan/score_setup.hpp"

#include <algorithm>

namespace vemra::midi {

namespace {

// The key from the start: the first key signature's (in time, then track
// order); others at its tick are not looked at.
std::optional<std::int16_t> first_key(const song_summary& facts) {
    if (facts.keys.empty()) return std::nullopt;
    return facts.keys.front().key;
}

std::int16_t narrow(std::uint64_t value) {
    return static_cast<std::int16_t>(std::min<std::uint64_t>(value, 32767));
}

}  // namespace

settings choose_settings(const song_summary& facts, std::uint32_t division,
                         const score_overrides& given) {
    settings s;
    s.ticks_per_quarter = given.ticks_per_quarter.value_or(narrow(division));
    const auto rows_division = static_cast<std::uint32_t>(s.ticks_per_quarter);
    const std::uint32_t grid = given.display_resolution
                                   ? static_cast<std::uint32_t>(*given.display_resolution)
                                   : choose_grid(rows_division, facts.spacing, facts.signatures);
    s.display_resolution = narrow(grid);
    s.beats_per_bar = given.beats_per_bar.value_or(
        narrow(bar_rows(main_signature(facts.signatures, facts.end), grid)));
    s.key = given.key.value_or(first_key(facts).value_or(guess_key(facts.pitches)));
    s.start_bar = given.start_bar.value_or(1);
    s.centre_c_octave = given.centre_c_octave.value_or(4);
    return s;
}

std::string options_line(const settings& chosen, std::uint32_t file_division) {
    return "-T" + std::to_string(file_division) + " -B" + std::to_string(chosen.beats_per_bar) +
           " -D" + std::to_string(chosen.display_resolution) + " -K" + std::to_string(chosen.key);
}

score_plan plan_score(const song_summary& facts, const settings& chosen,
                      const score_overrides& given, bool held) {
    const int row_ticks = 4 * chosen.ticks_per_quarter / chosen.display_resolution;
    if (row_ticks < 1)
        throw no_score{"rows of 4 x T / D = 4 x " + std::to_string(chosen.ticks_per_quarter) +
                       " / " + std::to_string(chosen.display_resolution) +
                       " ticks are shorter than a tick: give a smaller -D"};
    score_plan plan;
    plan.row_ticks = static_cast<std::int16_t>(row_ticks);
    plan.centre_c_octave = chosen.centre_c_octave;
    plan.held = held;
    const auto grid = static_cast<std::uint32_t>(chosen.display_resolution);
    if (given.beats_per_bar) {
        plan.bars = {{0, static_cast<std::uint32_t>(*given.beats_per_bar)}};
    } else {
        plan.bars = bar_changes(facts.signatures, grid, static_cast<std::uint32_t>(row_ticks));
    }
    plan.first_row = bar_start(plan.bars, chosen.start_bar);
    plan.key = chosen.key;
    if (!given.key && !facts.keys.empty()) {
        std::int16_t key = chosen.key;
        for (const key_signature& k : facts.keys) {
            if (k.tick == facts.keys.front().tick || k.key == key) continue;
            const std::uint64_t rounded = k.tick + static_cast<std::uint64_t>(row_ticks / 2);
            plan.keys.push_back(
                {static_cast<std::int64_t>(rounded / static_cast<std::uint64_t>(row_ticks)),
                 k.key});
            key = k.key;
        }
    }
    return plan;
}

}  // namespace vemra::midi
