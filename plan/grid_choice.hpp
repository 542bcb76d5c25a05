// The grid a score is drawn on: the coarsest number of rows per whole note
// on which nearly every note lies close to a row line, and that fits the
// song's bars.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "plan/meter_map.hpp"
#include "plan/row_divider.hpp"

namespace vemra::plan {

// Rows per whole note, from the coarsest; 12, 24 and 48 hold triplets.
inline constexpr std::array<std::uint32_t, 7> grids{4, 8, 12, 16, 24, 32, 48};

// Ticks in a row at `grid` rows per whole note, as vemra works it out: 4 x
// division / grid, truncated.
inline std::uint64_t row_ticks(std::uint32_t division, std::uint32_t grid) {
    return 4ull * division / grid;
}

// Where the onsets of a song's notes fall within a whole note: a count of
// notes for each tick of the whole note (4 x division ticks), each note of a
// chord on its own. Every grid's rows repeat with the whole note, so these
// counts say how far each note lies from the row lines of every grid.
class onset_phases {
  public:
    explicit onset_phases(std::uint32_t division);

    // A note at `tick`, which is below 2^32.
    void add(std::uint64_t tick) { ++counts_[phase(tick)]; }

    // Takes back a note added at `tick`.
    void remove(std::uint64_t tick) { --counts_[phase(tick)]; }
    // A note that stands at `one` or at `other` (below 2^32), whichever lies
    // nearer a row line of the grid weighed: a note led to by grace notes
    // is played on its beat, or a moment late, after grace notes played on
    // the beat.
    void add_either(std::uint64_t one, std::uint64_t other) {
        const std::uint32_t a = phase(one), b = phase(other);
        either_.push_back({std::min(a, b), std::max(a, b)});
    }

    std::uint64_t notes() const { return notes_total() + either_.size(); }

    // Notes on rows of `grid` rows per whole note (rows of 4 x division / grid
    // ticks, a fraction where need be) that lie more than a fifth of a row
    // from the nearest row line, and more than three tenths.
    struct moved {
        std::uint64_t near = 0;  // more than 1/5 row away
        std::uint64_t far = 0;   // more than 3/10 row away
    };
    moved moved_on(std::uint32_t grid) const { return moved_on(held(), grid); }

    // The phases that hold notes, in order, with their counts: most songs'
    // notes fall on a few dozen of the whole note's ticks, so that a grid is
    // weighed over these rather than over every tick.
    struct phase_notes {
        std::uint32_t phase;
        std::uint64_t notes;
    };
    std::vector<phase_notes> held() const;
    // moved_on for the phases `held` gave, with every note `early` ticks
    // earlier than it is (below a whole note).
    moved moved_on(std::span<const phase_notes> held, std::uint32_t grid,
                   std::uint64_t early = 0) const;

    // The same notes, in whatever order they were added.
    bool operator==(const onset_phases& other) const;

  private:
    std::uint64_t notes_total() const;
    std::uint32_t phase(std::uint64_t tick) const {
        const auto t = static_cast<std::uint32_t>(tick);
        return t - static_cast<std::uint32_t>(whole_divider_.divide(t)) * whole_;
    }

    std::uint32_t whole_;  // ticks in a whole note
    row_divider whole_divider_;
    std::vector<std::uint64_t> counts_;                            // by tick within the whole note
    std::vector<std::pair<std::uint32_t, std::uint32_t>> either_;  // phases, by add_either
};

// The grid for a song of `division` ticks per quarter note whose notes gave
// `phases`. The grids tried are those whose rows are a tick or longer, and,
// with `whole_ticks`, those whose rows are a whole number of ticks (vemra
// takes no other); of them, those on which every bar of `signatures` is a
// whole number of rows (all of them where none is). The coarsest on which at
// most 3 in 100 notes lie more than a fifth of a row from a row line, and at
// most 2 in 100 more than three tenths; where none is (music played in
// without a grid), of 8, 12 and 16 the one that moves the fewest notes more
// than a fifth of a row, the coarser of equals.
std::uint32_t choose_grid(std::uint32_t division, const onset_phases& phases,
                          std::span<const time_signature> signatures, bool whole_ticks);

// Fewer notes than this say nothing of a delay: a few notes lie on some
// grid whatever their ticks.
inline constexpr std::uint64_t late_notes = 16;

// A grid, and how many ticks late the whole song is on it.
struct late_grid {
    std::uint32_t grid = 4;
    std::uint64_t delay = 0;
};

// choose_grid's grid for a song that may start late, whose first note is at
// tick `first`: some sequencers write every note of a song a few ticks late.
// Each grid in turn as choose_grid tries them, first as the notes are, then,
// where the first note lies `delay` ticks after a row line of the grid (rows
// of whole ticks; `delay` under half a row and at most a thirty-second
// note), with every note `delay` ticks earlier: the first on which the notes
// lie near its row lines; where none is, choose_grid's grid of 8, 12 and 16
// for music played in, or of those, read late, the one that moves the fewest
// notes, where that is fewer than half as many. A song that is on time on a
// grid is never read as late on it or on a finer one, nor a song of fewer
// than late_notes notes.
late_grid choose_late_grid(std::uint32_t division, const onset_phases& phases,
                           std::span<const time_signature> signatures, bool whole_ticks,
                           std::uint64_t first);

}  // namespace vemra::plan
