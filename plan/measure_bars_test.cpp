// Bars from measures: a bar a measure, pickups and changes of length, and
// the length that lasts longest.
#include "plan/measure_bars.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vemra::plan {
namespace {

using bars = std::vector<std::pair<std::int64_t, std::uint32_t>>;  // row, rows

bars bars_of(const std::vector<vemra::bar_change>& changes) {
    bars out;
    for (const vemra::bar_change& c : changes) out.emplace_back(c.row, c.rows);
    return out;
}

// Measures of the lengths given, end to end from tick 0.
std::vector<measure_span> measures(std::initializer_list<std::uint64_t> lengths) {
    std::vector<measure_span> out;
    std::uint64_t tick = 0;
    for (const std::uint64_t length : lengths) {
        out.push_back({tick, length});
        tick += length;
    }
    return out;
}

TEST(MeasureBars, ABarAMeasureWithAChangeWhereTheLengthChanges) {
    struct bars_case {
        const char* name;
        std::vector<measure_span> measures;
        std::uint32_t row_ticks;
        bars expected;
        std::uint32_t main;
    };
    const bars_case cases[] = {
        {"one meter", measures({4, 4, 4}), 1, {{0, 4}}, 4},
        {"a pickup", measures({1, 4, 4, 3}), 1, {{0, 1}, {1, 4}, {9, 3}}, 4},
        {"3/4 to 6/8 and back, at eighths", measures({6, 6, 6, 6, 6}), 1, {{0, 6}}, 6},
        {"a change of meter", measures({3, 3, 2, 2, 3}), 1, {{0, 3}, {6, 2}, {10, 3}}, 3},
        {"rows of two ticks", measures({8, 8, 6}), 2, {{0, 4}, {8, 3}}, 4},
        {"a measure cut to a tick falls in the next one's row, with no bar of its own",
         measures({8, 8, 1, 7, 8}),
         4,
         {{0, 2}},
         2},
        {"no measures", {}, 1, {{0, 4}}, 4},
        {"of equal stretches the earliest", measures({2, 2, 4}), 1, {{0, 2}, {4, 4}}, 2},
    };
    for (const bars_case& c : cases) {
        EXPECT_EQ(bars_of(measure_bars(c.measures, c.row_ticks)), c.expected) << c.name;
        EXPECT_EQ(main_bar_rows(c.measures, c.row_ticks), c.main) << c.name;
    }
}

}  // namespace
}  // namespace vemra::plan
