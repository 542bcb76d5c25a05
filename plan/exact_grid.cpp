#include "plan/exact_grid.hpp"

#include "plan/grid_choice.hpp"

namespace vemra::plan {

std::optional<std::uint32_t> exact_grid(std::uint32_t division, std::uint64_t common) {
    const std::uint64_t whole = 4ull * division;
    for (const std::uint32_t grid : grids) {
        if (whole % grid != 0) continue;
        const std::uint64_t row = whole / grid;
        if (common % row == 0) return grid;
    }
    return std::nullopt;
}

}  // namespace vemra::plan
