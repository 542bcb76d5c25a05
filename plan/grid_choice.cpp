#include "plan/grid_choice.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

namespace vemra::plan {

onset_phases::onset_phases(std::uint32_t division)
    : whole_(4 * std::max<std::uint32_t>(division, 1)),
      whole_divider_(whole_),
      counts_(whole_, 0) {}

std::uint64_t onset_phases::notes_total() const {
    return std::accumulate(counts_.begin(), counts_.end(), std::uint64_t{0});
}

std::vector<onset_phases::phase_notes> onset_phases::held() const {
    std::vector<phase_notes> held;
    for (std::uint32_t p = 0; p < whole_; ++p)
        if (counts_[p] != 0) held.push_back({p, counts_[p]});
    return held;
}

onset_phases::moved onset_phases::moved_on(std::span<const phase_notes> held, std::uint32_t grid,
                                           std::uint64_t early) const {
    // A note at phase p lies (p x grid mod whole) / whole of a row past a row
    // line; its distance to the nearest is the lesser of that and the rest.
    moved m;
    const std::uint64_t whole = whole_;
    const std::uint64_t back = whole - early % whole;
    auto off_line = [&](std::uint32_t phase) {
        const std::uint64_t past = (std::uint64_t{phase} + back) % whole * grid % whole;
        return std::min(past, whole - past);
    };
    for (const phase_notes& h : held) {
        const std::uint64_t off = off_line(h.phase);
        if (5 * off > whole) m.near += h.notes;
        if (10 * off > 3 * whole) m.far += h.notes;
    }
    for (const auto& [one, other] : either_) {
        const std::uint64_t off = std::min(off_line(one), off_line(other));
        if (5 * off > whole) ++m.near;
        if (10 * off > 3 * whole) ++m.far;
    }
    return m;
}

bool onset_phases::operator==(const onset_phases& other) const {
    if (counts_ != other.counts_ || either_.size() != other.either_.size()) return false;
    auto mine = either_;
    auto theirs = other.either_;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    return mine == theirs;
}

std::uint32_t choose_grid(std::uint32_t division, const onset_phases& phases,
                          std::span<const time_signature> signatures, bool whole_ticks) {
    return choose_late_grid(division, phases, signatures, whole_ticks, UINT64_MAX).grid;
}

late_grid choose_late_grid(std::uint32_t division, const onset_phases& phases,
                           std::span<const time_signature> signatures, bool whole_ticks,
                           std::uint64_t first) {
    const std::uint64_t whole = 4ull * division;
    auto drawable = [&](std::uint32_t grid) {
        return whole >= grid && (!whole_ticks || whole % grid == 0);
    };
    auto fits_bars = [&](std::uint32_t grid) {
        return std::all_of(signatures.begin(), signatures.end(),
                           [&](const time_signature& s) { return whole_bar(s, grid); });
    };
    bool any_fits = false;
    for (const std::uint32_t grid : grids)
        any_fits = any_fits || (drawable(grid) && fits_bars(grid));
    auto candidate = [&](std::uint32_t grid) {
        return drawable(grid) && (!any_fits || fits_bars(grid));
    };

    const std::vector<onset_phases::phase_notes> held = phases.held();
    const std::uint64_t notes = phases.notes();
    std::array<onset_phases::moved, grids.size()> moved{};
    auto near_rows = [&](const onset_phases::moved& m) {
        return 100 * m.near <= 3 * notes && 100 * m.far <= 2 * notes;
    };
    // The delay of a song late on each grid, and the notes it moves there.
    std::array<std::uint64_t, grids.size()> delays{};
    std::array<onset_phases::moved, grids.size()> moved_late{};
    for (std::size_t i = 0; i < grids.size(); ++i) {
        if (!candidate(grids[i])) continue;
        moved[i] = phases.moved_on(held, grids[i]);
        if (near_rows(moved[i])) return {grids[i], 0};
        if (first == UINT64_MAX || notes < late_notes || whole % grids[i] != 0) continue;
        const std::uint64_t row = whole / grids[i];
        const std::uint64_t delay = first % row;
        if (delay == 0 || 2 * delay >= row || 32 * delay > whole) continue;
        delays[i] = delay;
        moved_late[i] = phases.moved_on(held, grids[i], delay);
        if (near_rows(moved_late[i])) return {grids[i], delay};
    }
    // Played in without a grid: the grid of 8, 12 or 16 that moves the
    // fewest notes, else (where none of them can be drawn) of all; played
    // late, where that moves fewer than half as many.
    std::optional<std::size_t> best, best_late;
    for (const bool any : {false, true}) {
        for (std::size_t i = 0; i < grids.size(); ++i) {
            const bool middle = grids[i] == 8 || grids[i] == 12 || grids[i] == 16;
            if (!candidate(grids[i]) || (!any && !middle)) continue;
            if (!best || moved[i].near < moved[*best].near) best = i;
            if (delays[i] > 0 && (!best_late || moved_late[i].near < moved_late[*best_late].near))
                best_late = i;
        }
        if (best_late && 2 * moved_late[*best_late].near < moved[*best].near)
            return {grids[*best_late], delays[*best_late]};
        if (best) return {grids[*best], 0};
    }
    return {grids.front(), 0};
}

}  // namespace vemra::plan
