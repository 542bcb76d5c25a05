// Bars that change length along the score: which rows open them, and where a numbered bar opens.
#include "staff/bar_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vemra {
namespace {

TEST(BarPlan, TheCursorAndBarNumbersAgree) {
    // A pickup row, bars of 8, a change to 6 on row 17, one mid-bar on row 26.
    const std::vector<bar_change> changes{{0, 1}, {1, 8}, {17, 6}, {26, 4}};
    std::vector<std::int64_t> opened;
    bar_cursor cursor(changes, -5);
    for (std::int64_t row = -5; row < 40; ++row, cursor.step())
        if (cursor.opens_bar()) opened.push_back(row);
    EXPECT_EQ(opened,
              (std::vector<std::int64_t>{-5, -4, -3, -2, -1, 0, 1, 9, 17, 23, 26, 30, 34, 38}));
    // Bar 1 opens at row 0; bars before it are as long as the first.
    for (std::int64_t bar = -4; bar <= 9; ++bar)
        EXPECT_EQ(bar_start(changes, bar), opened[static_cast<std::size_t>(bar + 4)]) << bar;

    // A cursor placed anywhere agrees with one that walked there.
    for (std::int64_t start = -5; start < 40; ++start) {
        bar_cursor placed(changes, start);
        const bool opens = std::find(opened.begin(), opened.end(), start) != opened.end();
        EXPECT_EQ(placed.opens_bar(), opens) << start;
        placed.step();
        const bool next = std::find(opened.begin(), opened.end(), start + 1) != opened.end();
        EXPECT_EQ(placed.opens_bar(), next) << start + 1;
    }
}

TEST(BarPlan, MovingOnARunOfRowsIsAsManySteps) {
    const std::vector<bar_change> changes{{0, 1}, {1, 8}, {17, 6}, {26, 4}, {27, 3}, {40, 9}};
    for (std::int64_t start = -9; start < 60; ++start) {
        bar_cursor walked(changes, start), ran(changes, start);
        for (std::int64_t row = start; row < 100;) {
            const std::int64_t run = ran.rows_in_run();
            ASSERT_GE(run, 1);
            // Every row of the run but the first opens no bar, nor does the
            // first unless it is the run's first.
            for (std::int64_t i = 0; i < run; ++i, walked.step())
                ASSERT_EQ(walked.opens_bar(), i == 0 && ran.opens_bar()) << start << " " << row + i;
            ASSERT_TRUE(walked.opens_bar());
            // Moving on part of a run, then the rest of it.
            const std::int64_t part = 1 + (row - start) % run;
            ran.advance(part);
            if (part < run) {
                EXPECT_FALSE(ran.opens_bar());
                ran.advance(run - part);
            }
            EXPECT_TRUE(ran.opens_bar()) << start << " " << row;
            row += run;
        }
    }
}

TEST(BarPlan, PassingWholeBarsIsAsManyRuns) {
    const std::vector<bar_change> changes{{0, 1}, {1, 8}, {17, 6}, {26, 4}, {27, 3}, {40, 9}};
    for (std::int64_t start = -9; start < 60; ++start) {
        bar_cursor probe(changes, start);
        if (!probe.opens_bar()) continue;
        for (std::int64_t rows = 0; rows < 40; ++rows) {
            bar_cursor walked(changes, start), passed(changes, start);
            const std::int64_t bars = passed.whole_bars(rows);
            // As many runs of one length, within the rows, as walking them.
            std::int64_t row = start, walked_bars = 0;
            const std::int64_t length = walked.rows_in_run();
            while (walked_bars < bars) {
                ASSERT_EQ(walked.rows_in_run(), length) << start << " " << rows;
                row += walked.rows_in_run();
                walked.advance(walked.rows_in_run());
                ++walked_bars;
            }
            EXPECT_LE(row - start, rows);
            // Bars of 8 from row 1 to the change on row 17: two within 16 rows.
            if (start == 1) {
                EXPECT_EQ(bars, std::min<std::int64_t>(rows / 8, 2)) << rows;
            }
            passed.pass_bars(bars);
            for (std::int64_t i = 0; i < 30; ++i, walked.step(), passed.step())
                ASSERT_EQ(passed.opens_bar(), walked.opens_bar())
                    << start << " " << rows << " " << i;
        }
    }
}

}  // namespace
}  // namespace vemra
