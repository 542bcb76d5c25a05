// The exact grid: the coarsest grid whose rows hold every onset, none where
// no grid does.
#include "plan/exact_grid.hpp"

#include <gtest/gtest.h>

namespace vemra::plan {
namespace {

TEST(ExactGrid, TheCoarsestGridThatHoldsEveryTick) {
    struct grid_case {
        std::uint32_t division;
        std::uint64_t common;
        std::optional<std::uint32_t> grid;
    };
    const grid_case cases[] = {
        {1, 0, 4},                // nothing off tick 0: the coarsest
        {1, 1, 4},                // quarters at one tick a quarter
        {2, 1, 8},                // eighths
        {480, 160, 12},           // eighth triplets
        {480, 480 * 3, 4},        // only dotted halves and whole notes: still quarters
        {480, 60, 32},            // thirty-seconds
        {480, 40, 48},            // sixteenth triplets
        {480, 30, std::nullopt},  // sixty-fourths: finer than any grid
        {480, 96, std::nullopt},  // quintuplet eighths fit no grid
        {3, 1, 12},               // a division of 3: the rows of 8 and 16 are no whole ticks
        {5, 1, std::nullopt},     // rows of 4 x 5 / grid ticks divide no tick
        {5, 5, 4},
    };
    for (const grid_case& c : cases)
        EXPECT_EQ(exact_grid(c.division, c.common), c.grid)
            << "division " << c.division << ", common " << c.common;
}

}  // namespace
}  // namespace vemra::plan
