#include "midi/grid_choice.hpp"

#include <algorithm>

namespace vemra::midi {

namespace {

std::array<row_divider, grids.size()> dividers_of(std::uint32_t division) {
    auto of = [division](std::size_t i) {
        return row_divider(
            static_cast<std::uint32_t>(std::max<std::uint64_t>(row_ticks(division, grids[i]), 1)));
    };
    static_assert(grids.size() == 7);
    return {of(0), of(1), of(2), of(3), of(4), of(5), of(6)};
}

}  // namespace

onset_spacing::onset_spacing(std::uint32_t division, grid_counting how)
    : same_onset_(division / 48), apart_(division / 16), dividers_(dividers_of(division)) {
    // A grid of rows shorter than a tick is never chosen; its rows are taken
    // as a tick long so that the counts need no test.
    for (std::size_t i = 0; i < grids.size(); ++i)
        row_ticks_[i] = std::max<std::uint64_t>(row_ticks(division, grids[i]), 1);
    static_assert(grids.size() == row_period::grid_count);
    if (how == grid_counting::quick) period_ = row_period::of(row_ticks_);
}

void onset_spacing::add_pending() {
    for (std::size_t i = 0; i < grids.size(); ++i) shared_[i] += (pending_ >> (8 * i)) & 0xFFu;
    pending_ = 0;
    pending_onsets_ = 0;
}

void onset_spacing::add_onset(std::uint64_t tick) {
    // A row holds the times that snap to it: the nearest, a half rounding up.
    // Times past 2^32 (which vemra does not reach) are snapped by a division.
    const bool counts = started_ && tick - onset_ >= apart_;
    pairs_ += static_cast<std::uint64_t>(counts);
    const bool short_time = tick <= UINT32_MAX - UINT16_MAX;
    if (period_ && short_time) {
        const row_period::place here = period_->place_of(static_cast<std::uint32_t>(tick));
        pending_ += (period_->shared(place_, here) & -static_cast<std::uint64_t>(counts)) >> 7;
        if (++pending_onsets_ == 255) add_pending();
        place_ = here;
        onset_ = tick;
        started_ = true;
        return;
    }
    if (period_) {
        // Past the table's times, which later onsets are too: the rows of
        // the last onset from its place, and the plain way from here.
        for (std::size_t i = 0; i < grids.size(); ++i) onset_row_[i] = period_->row(place_, i);
        add_pending();
        period_.reset();
    }
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const std::uint64_t ticks = row_ticks_[i];
        const std::uint64_t row =
            short_time ? dividers_[i].divide(static_cast<std::uint32_t>(tick + ticks / 2))
                       : (tick + ticks / 2) / ticks;
        shared_[i] += static_cast<std::uint64_t>(counts && row == onset_row_[i]);
        onset_row_[i] = row;
    }
    onset_ = tick;
    started_ = true;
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
