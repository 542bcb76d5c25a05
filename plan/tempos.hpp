// A song's tempos: where each is set, and the marks the margin's tempo lane
// shows for them, as quarter notes a minute.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "staff/score_margin.hpp"

namespace vemra::plan {

// A set tempo: `micros` microseconds a quarter note from `tick` on.
struct tempo_change {
    std::uint64_t tick = 0;
    std::uint32_t micros = 500000;
};

// The microseconds a quarter note of a tempo of `quarters_per_minute`
// (above 0), to the nearest.
std::uint32_t quarter_micros(double quarters_per_minute);

// The tempo lane's marks ("q=120") for `tempos` (in time order) at rows of
// `row_ticks` ticks, from row `first_row` on: one where a tempo is set that
// reads otherwise than the one in force, at the row its tick falls in (the
// nearest, a half rounding up), the last one of a row standing; the one in
// force at the first row shows there. Tempos past `last_tick` or of no
// length are left out.
std::vector<margin_text> tempo_marks(std::span<const tempo_change> tempos, std::uint64_t row_ticks,
                                     std::int64_t first_row, std::uint64_t last_tick);

}  // namespace vemra::plan
