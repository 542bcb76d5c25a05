// The tempo lane's marks: a change only where the tempo reads otherwise,
// the last of a row standing, the one in force at a later first row.
#include "plan/tempos.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemra::plan {
namespace {

struct mark {
    std::int64_t row;
    std::string text;
    bool operator==(const mark&) const = default;
};

std::vector<mark> marks_of(const std::vector<tempo_change>& tempos, std::int64_t first_row,
                           std::uint64_t last_tick = 0x7fffffff) {
    std::vector<mark> out;
    for (const margin_text& m : tempo_marks(tempos, 24, first_row, last_tick))
        out.push_back({m.row, m.text});
    return out;
}

TEST(Tempos, MarksWhereTheTempoReadsOtherwise) {
    struct tempo_case {
        const char* name;
        std::vector<tempo_change> tempos;
        std::int64_t first_row;
        std::vector<mark> marks;
    };
    const tempo_case cases[] = {
        {"set, then changed at a later row",
         {{0, 500000}, {48, 400000}},
         0,
         {{0, "q=120"}, {2, "q=150"}}},
        // 500,001 microseconds still read q=120.
        {"a change that reads the same", {{0, 500000}, {48, 500001}}, 0, {{0, "q=120"}}},
        // Tick 11 is row 0, tick 12 row 1: a half rounds up.
        {"two in one row: the last stands",
         {{0, 500000}, {11, 1000000}, {12, 600000}},
         0,
         {{0, "q=60"}, {1, "q=100"}}},
        {"before the first row: the one in force",
         {{0, 500000}, {24, 1000000}, {96, 600000}},
         3,
         {{3, "q=60"}, {4, "q=100"}}},
        {"of no length, or past the last tick",
         {{0, 0}, {24, 500000}, {0x80000000, 400000}},
         0,
         {{1, "q=120"}}},
    };
    for (const tempo_case& c : cases) EXPECT_EQ(marks_of(c.tempos, c.first_row), c.marks) << c.name;
}

TEST(Tempos, QuarterMicrosToTheNearest) {
    EXPECT_EQ(quarter_micros(120), 500000u);
    EXPECT_EQ(quarter_micros(7), 8571429u);  // 8,571,428.57...
}

}  // namespace
}  // namespace vemra::plan
