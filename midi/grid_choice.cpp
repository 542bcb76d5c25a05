#include "midi/grid_choice.hpp"

#include <algorithm>

namespace vemra::midi {

onset_spacing::onset_spacing(std::uint32_t division)
    : same_onset_(division / 48), apart_(division / 16) {
    // A grid of rows shorter than a tick is never chosen; its rows are taken
    // as a tick long so that the counts need no test.
    for (std::size_t i = 0; i < grids.size(); ++i)
        row_ticks_[i] = std::max<std::uint64_t>(row_ticks(division, grids[i]), 1);
}

void onset_spacing::add_onset(std::uint64_t tick) {
    // A row holds the times that snap to it: the nearest, a half rounding up.
    // Two onsets share a row when the later falls before the first tick of
    // the row after the earlier's. That moves on by whole rows, mostly by one
    // or none, which is worked out without a branch that goes either way and
    // without a division.
    if (!started_) {
        for (std::size_t i = 0; i < grids.size(); ++i) {
            const std::uint64_t ticks = row_ticks_[i];
            next_row_from_[i] = ((tick + ticks / 2) / ticks + 1) * ticks - ticks / 2;
        }
        onset_ = tick;
        started_ = true;
        return;
    }
    const bool counts = tick - onset_ >= apart_;
    pairs_ += counts;
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const std::uint64_t ticks = row_ticks_[i];
        const std::uint64_t next = next_row_from_[i];
        const bool same = tick < next;
        shared_[i] += same & counts;
        const std::uint64_t past = same ? 0 : tick - next;  // ticks into the rows after
        const std::uint64_t rows = past < ticks ? 1 : past / ticks + 1;
        next_row_from_[i] = same ? next : next + rows * ticks;
    }
    onset_ = tick;
}

std::uint32_t choose_grid(std::uint32_t division, const onset_spacing& spacing,
                          std::span<const time_signature> signatures) {
    // Rows of a fraction of a tick would drift against the beats.
    auto exact = [&](std::uint32_t grid) {
        return row_ticks(division, grid) > 0 && 4ull * division % grid == 0;
    };
    auto fits_bars = [&](std::uint32_t grid) {
        return std::all_of(signatures.begin(), signatures.end(),
                           [&](const time_signature& s) { return whole_bar(s, grid); });
    };
    bool any_fits = false;
    for (const std::uint32_t grid : grids) any_fits = any_fits || (exact(grid) && fits_bars(grid));

    std::uint32_t finest = grids.front();
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const std::uint32_t grid = grids[i];
        if (!exact(grid) || (any_fits && !fits_bars(grid))) continue;
        if (spacing.shared(i) * 50 <= spacing.pairs()) return grid;
        finest = grid;
    }
    return finest;
}

}  // namespace vemra::midi
