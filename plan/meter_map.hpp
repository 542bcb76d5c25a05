// The time signatures over a song: which one holds for most of it, and how
// many rows each bar is long from the row where a signature takes effect.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "staff/bar_plan.hpp"

namespace vemra::plan {

struct time_signature {
    std::uint64_t tick = 0;
    std::uint32_t numerator = 4;
    std::uint32_t denominator = 4;  // the note value of a beat: 4 for quarters, 8 for eighths
    // Where the numerator is written as a sum (3+2+3/8), its parts in order,
    // adding up to it: the bar's beats. Empty for a numerator of one number.
    std::vector<std::uint32_t> groups;

    time_signature() = default;
    time_signature(std::uint64_t at, std::uint32_t beats, std::uint32_t beat_type,
                   std::vector<std::uint32_t> written_groups = {})
        : tick(at), numerator(beats), denominator(beat_type), groups(std::move(written_groups)) {}
};

// Until a song's first time signature it is in 4/4.
inline const time_signature default_signature{};

// The beats of a bar of `signature` as a musician counts them, each so many
// notes of the denominator's value, the pattern going round the bar: the
// groups of a numerator written as a sum; {3} where the meter is compound (a
// numerator above 3 that 3 divides, over 8 or 16: 6/8 is two beats, 12/16
// four); empty where each beat is one note of the denominator's value.
std::vector<std::uint32_t> counted_beats(const time_signature& signature);

// The signature in effect over the most ticks of [0, song_end) in all, its
// stretches added up, counting the 4/4 before the first one; `signatures` in
// time order. Of equal totals the one that comes first wins; its tick is that
// of its first stretch.
time_signature main_signature(std::span<const time_signature> signatures, std::uint64_t song_end);

// Whether a bar of `signature` is a whole number of rows at `grid` rows per
// whole note.
bool whole_bar(const time_signature& signature, std::uint32_t grid);

// Rows in a bar of `signature` at `grid` rows per whole note: numerator x grid
// / denominator, to the nearest row where that is no whole number, and at
// least 1.
std::uint32_t bar_rows(const time_signature& signature, std::uint32_t grid);

// The bar lengths over the song, in row order, the first at row 0: each
// signature takes effect at the row its tick falls in (the nearest, a half
// rounding up, as notes do; rows of whole_ticks / grid ticks, a whole note
// being `whole_ticks`) and opens a bar there. Of several signatures in one
// row the last holds.
std::vector<vemra::bar_change> bar_changes(std::span<const time_signature> signatures,
                                           std::uint32_t grid, std::uint32_t whole_ticks);

}  // namespace vemra::plan
