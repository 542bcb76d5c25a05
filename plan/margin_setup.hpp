// What the margin of a score holds (staff/score_margin.hpp), from the song:
// bar numbers from the bars of the plan, the meters and tempos where they
// take effect, markers and words by row, and the drums struck; and the names
// of the keys.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plan/lyrics.hpp"
#include "plan/measure_bars.hpp"
#include "plan/score_overrides.hpp"
#include "plan/song_summary.hpp"
#include "staff/score_plan.hpp"
#include "staff/settings.hpp"

namespace vemra::midi {

struct margin_options {
    bool on = true;          // false: --plain, nothing in the margin
    bool drum_lane = false;  // --drums: the drums struck in a lane
};

// Whether the first bar of `bars` is a pickup, numbered 0: cut short by the
// next change, or a bar shorter than the one that follows it.
bool opens_with_pickup(std::span<const bar_change> bars);

// Fills `plan.margin` (for the plan that plan_score made from the same
// facts, settings and overrides), and the mode of its keys. `words` are the
// syllables to show, in time order.
void plan_margin(score_plan& plan, const song_summary& facts, std::span<const syllable> words,
                 const settings& chosen, const score_overrides& given, const margin_options& how);

}  // namespace vemra::midi

namespace vemra::midi {

// A measure of a notated score, for the margin: where it starts and how long
// it lasts, its number as written ("0", "12a"; "" where it has none), and
// the signs of its bar lines as its bar row shows them.
struct written_measure {
    measure_span span;
    std::string_view number;
    std::string signs;
};

// For a plan whose bars are `measures` (plan/measure_bars.hpp, at the plan's
// rows) and whose margin plan_margin filled: each bar row's label is its
// measure's number as written, where it has one (else the counted number
// stands), and its signs stand in the text lane of its bar row, which is
// drawn even past the last note. A measure too short for a row of its own
// is no bar row, and shows neither.
void label_bars(score_plan& plan, std::span<const written_measure> measures);

}  // namespace vemra::midi
