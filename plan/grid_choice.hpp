// The grid a score is drawn on: the coarsest number of rows per whole note
// that keeps the onsets of a song apart and fits its bars.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "plan/meter_map.hpp"
#include "plan/row_divider.hpp"
#include "plan/row_period.hpp"

namespace vemra::midi {

// Rows per whole note, from the coarsest; 12, 24 and 48 hold triplets.
inline constexpr std::array<std::uint32_t, 7> grids{4, 8, 12, 16, 24, 32, 48};

// Ticks in a row at `grid` rows per whole note, as vemra works it out: 4 x
// division / grid, truncated.
inline std::uint64_t row_ticks(std::uint32_t division, std::uint32_t grid) {
    return 4ull * division / grid;
}

// How the rows are compared: through a table of one period of rows where
// the grids' rows allow it (plan/row_period.hpp), or one grid at a time (for
// the test that holds one to the other).
enum class grid_counting { quick, plain };

// Counts, for each grid, how often two onsets that should stay apart would
// share a row. Onsets are note times; times a few ticks apart (a 48th of a
// quarter note, as a played chord spreads) are one onset, taken at its first
// time. Two onsets in a row count when they are at least a 64th note apart:
// closer ones are ornaments that no grid is chosen for.
class onset_spacing {
  public:
    explicit onset_spacing(std::uint32_t division, grid_counting how = grid_counting::quick);

    // The next note time; times come in order.
    void add(std::uint64_t tick) {
        if (run_.started && tick <= run_.onset + same_onset_) return;
        add_onset(tick);
    }

    // The note times marked in `words`, a bitmap of ticks from `from` (bit
    // b of words[w] is tick from + 64 w + b), after those added before. The
    // words are cleared.
    void add_marked(std::uint64_t from, std::span<std::uint64_t> words);

    // Pairs of consecutive onsets that count.
    std::uint64_t pairs() const { return run_.pairs; }
    // Of those, the pairs that share a row on grids[index].
    std::uint64_t shared(std::size_t index) const {
        return shared_[index] + ((run_.pending >> (8 * index)) & 0xFFu);
    }

  private:
    // What changes from onset to onset. With the table: the last onset's
    // place, in place of its rows, and counts not yet in shared_, a byte for
    // each grid, of up to 255 onsets.
    struct run {
        std::uint64_t pairs = 0;
        std::uint64_t onset = 0;
        bool started = false;
        row_period::place place;
        std::uint64_t pending = 0;
        unsigned pending_onsets = 0;
    };

    void add_onset(std::uint64_t tick);
    // The next onset, at a tick the table takes, counted with the table.
    void add_by_table(run& r, std::uint64_t tick) {
        const bool counts = r.started && tick - r.onset >= apart_;
        r.pairs += static_cast<std::uint64_t>(counts);
        const row_period::place here = period_->place_of(static_cast<std::uint32_t>(tick));
        r.pending += (period_->shared(r.place, here) & -static_cast<std::uint64_t>(counts)) >> 7;
        if (++r.pending_onsets == 255) add_pending(r);
        r.place = here;
        r.onset = tick;
        r.started = true;
    }
    void add_pending(run& r);
    // add_marked's loop over the words, where the table takes their ticks
    // and an onset spreads over fewer ticks than a word holds.
    void add_marked_short(std::uint64_t from, std::span<std::uint64_t> words);

    std::uint64_t same_onset_;  // the most ticks by which one onset spreads
    std::uint64_t apart_;       // a 64th note
    std::array<std::uint64_t, grids.size()> row_ticks_{};
    std::array<row_divider, grids.size()> dividers_;       // by each grid's row length
    std::array<std::uint64_t, grids.size()> onset_row_{};  // the last onset's row, per grid
    std::array<std::uint64_t, grids.size()> shared_{};
    std::optional<row_period> period_;
    run run_;
};

// The grid for a song of `division` ticks per quarter note whose onsets gave
// `spacing`: of the grids with rows of a whole number of ticks on which every
// bar of `signatures` is a whole number of rows, the coarsest on which at most
// 2 in 100 counted pairs share a row, or else the finest. (Where no grid fits
// every bar, the bars are not asked about.)
std::uint32_t choose_grid(std::uint32_t division, const onset_spacing& spacing,
                          std::span<const time_signature> signatures);

}  // namespace vemra::midi
