// The grid of a song whose times are known exactly, as a notated score's
// are: the coarsest grid on which every onset, and every bar line, lies on a
// row.
#pragma once

#include <cstdint>
#include <optional>

namespace vemra::plan {

// `common` is the greatest common divisor of the ticks that must lie on rows
// (0 where every one is 0, or there are none), at `division` ticks per
// quarter note. The coarsest of plan/grid_choice.hpp's grids whose rows are a
// whole number of ticks and divide `common`; none where no grid does.
std::optional<std::uint32_t> exact_grid(std::uint32_t division, std::uint64_t common);

}  // namespace vemra::plan
