// The rows of the seven grids over one period of ticks, for the grid test.
//
// Why: the grid test snaps every onset of a song to the rows of seven grids,
// which is seven divisions (or multiplications) an onset, and a comparison
// with the last onset's row on each. The row lengths of the grids are the
// divisions of a short period of ticks (with a division of 96, of 96 ticks:
// 96, 48, 32, 24, 16, 12 and 8), so a tick splits into whole periods and a
// place in the period, and a table by place holds the row within the period
// on every grid, a byte each, in one word. Two onsets share a row on a grid
// where their bytes are equal (their places in one period), or where the
// later one's byte plus the grid's rows in a period equals the earlier one's
// (in the next period): seven comparisons at once, and counted at once, a
// byte of a word each. onset_spacing takes its counts this way where the
// period is short enough, and a test holds them to the plain ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "plan/row_divider.hpp"

namespace vemra::midi {

class row_period {
  public:
    static constexpr std::size_t grid_count = 7;
    static constexpr std::uint64_t longest = 8192;  // ticks in a period, at most

    // The table for rows of `row_ticks` ticks (each 1 or more), if their
    // period is at most `longest` ticks and holds at most 127 rows of each.
    static std::optional<row_period> of(const std::array<std::uint64_t, grid_count>& row_ticks) {
        std::uint64_t period = 1;
        for (const std::uint64_t t : row_ticks) {
            period = std::lcm(period, t);
            if (period > longest) return std::nullopt;
        }
        for (const std::uint64_t t : row_ticks)
            if (period / t > 127) return std::nullopt;
        return row_period(row_ticks, period);
    }

    // A tick below 2^32 as its whole periods and its place in the period.
    struct place {
        std::uint64_t period = 0;
        std::uint64_t at = 0;
    };
    place place_of(std::uint32_t tick) const {
        const std::uint64_t period = periods_.divide(tick);
        return {period, tick - period * period_};
    }

    // The row of a place on grid `grid`.
    std::uint64_t row(place p, std::size_t grid) const {
        return p.period * (period_ / row_ticks_[grid]) + ((rows_[p.at] >> (8 * grid)) & 0xFFu);
    }

    // A byte for each grid, 0x80 where `earlier` and `later` (not before it)
    // share the grid's row, else 0.
    std::uint64_t shared(place earlier, place later) const {
        const std::uint64_t periods = later.period - earlier.period;
        if (periods > 1) return 0;
        return shared_rows(rows_at(earlier.at), rows_at(later.at + periods * period_));
    }

    // The same, from the rows of the two places (rows_at), the later one
    // counted on from the earlier one's period.
    static std::uint64_t shared_rows(std::uint64_t earlier, std::uint64_t later) {
        const std::uint64_t diff = later ^ earlier;
        // A byte's top bit is set where the byte is not 0: the low seven
        // bits add up past 0x7F, or the top bit is set already.
        constexpr std::uint64_t low = 0x007F7F7F7F7F7F7Full;
        constexpr std::uint64_t high = 0x0080808080808080ull;
        return ~(((diff & low) + low) | diff) & high;
    }

    // Ticks in the period: no row of any grid is longer.
    std::uint64_t length() const { return period_; }
    // Each grid's row at place `at` in the period, a byte each; `at` may
    // run on into the next period, up to twice its length, whose rows then
    // count on from this one's.
    std::uint64_t rows_at(std::uint64_t at) const { return rows_[at]; }

  private:
    row_period(const std::array<std::uint64_t, grid_count>& row_ticks, std::uint64_t period)
        : row_ticks_(row_ticks),
          period_(period),
          periods_(static_cast<std::uint32_t>(period)),
          rows_(2 * period) {
        std::uint64_t in_period = 0;  // each grid's rows in a period, a byte each
        for (std::size_t g = 0; g < grid_count; ++g) {
            const std::uint64_t t = row_ticks[g];
            in_period |= (period / t) << (8 * g);
            // A row holds the times that snap to it: the nearest, a half rounding up.
            for (std::uint64_t at = 0; at < period; ++at) rows_[at] |= (at + t / 2) / t << (8 * g);
        }
        // Each byte stays below 256: at most 127 rows of a period, twice.
        for (std::uint64_t at = 0; at < period; ++at) rows_[period + at] = rows_[at] + in_period;
    }

    std::array<std::uint64_t, grid_count> row_ticks_;
    std::uint64_t period_;
    row_divider periods_;
    std::vector<std::uint64_t> rows_;  // by place, over two periods: each grid's row, a byte each
};

}  // namespace vemra::midi
