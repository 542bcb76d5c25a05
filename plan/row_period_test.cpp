// The grid test's table of one period of rows, held to the grid test one
// grid at a time: the same counts for every division, and onsets that run
// past the table's times.
#include "plan/row_period.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plan/grid_choice.hpp"

namespace vemra::midi {
namespace {

TEST(row_period, counts_what_the_grids_one_at_a_time_count) {
    std::mt19937 random(41);
    std::vector<std::uint32_t> divisions{1, 2, 3, 5, 12, 24, 96, 100, 120, 480, 960, 1000, 8191};
    for (int i = 0; i < 60; ++i)
        divisions.push_back(1 + static_cast<std::uint32_t>(random() % 8191));
    int tabled = 0;
    for (const std::uint32_t division : divisions) {
        SCOPED_TRACE(division);
        // Each time added, or marked in bitmaps of 640 ticks, and of 65,536
        // (whose words are counted in chunks, and whose onsets come in
        // thousands).
        onset_spacing quick(division), marked(division), plain(division, grid_counting::plain);
        onset_spacing marked_wide(division);
        std::vector<std::uint64_t> bitmap(10), wide(1024);
        std::uint64_t from = 0, wide_from = 0;
        auto mark = [&](std::uint64_t tick) {
            if (tick >= from + 640) {
                marked.add_marked(from, bitmap);
                from = tick - tick % 64;
            }
            bitmap[(tick - from) / 64] |= std::uint64_t{1} << (tick - from) % 64;
            if (tick >= wide_from + 65536) {
                marked_wide.add_marked(wide_from, wide);
                wide_from = tick - tick % 64;
            }
            wide[(tick - wide_from) / 64] |= std::uint64_t{1} << (tick - wide_from) % 64;
        };
        // Near the end of the table's times now and then, which onsets run past.
        std::uint64_t at = random() % 2 == 0 ? random() % 50 : 0xFFFEF000u - random() % 5000;
        for (int n = 0; n < 4000; ++n) {
            quick.add(at);
            plain.add(at);
            mark(at);
            const std::uint64_t gaps[] = {
                0, 1, division / 16, division / 4, division, 9u * division};
            // Now and then a run of onsets a 64th note apart, each counted,
            // most of them sharing the coarser grids' rows.
            if (n % 2000 >= 1000)
                at += std::max<std::uint64_t>(division / 16, 1);
            else
                at += gaps[random() % 6] + random() % 4;
        }
        marked.add_marked(from, bitmap);
        marked_wide.add_marked(wide_from, wide);
        EXPECT_EQ(quick.pairs(), plain.pairs());
        EXPECT_EQ(marked.pairs(), plain.pairs());
        EXPECT_EQ(marked_wide.pairs(), plain.pairs());
        for (std::size_t g = 0; g < grids.size(); ++g) {
            EXPECT_EQ(quick.shared(g), plain.shared(g)) << g;
            EXPECT_EQ(marked.shared(g), plain.shared(g)) << g;
            EXPECT_EQ(marked_wide.shared(g), plain.shared(g)) << g;
        }

        std::array<std::uint64_t, row_period::grid_count> ticks{};
        for (std::size_t g = 0; g < grids.size(); ++g)
            ticks[g] = std::max<std::uint64_t>(row_ticks(division, grids[g]), 1);
        if (const auto period = row_period::of(ticks)) {
            ++tabled;
            for (int n = 0; n < 200; ++n) {
                const auto tick = static_cast<std::uint32_t>(random() % 0xFFFF0000u);
                for (std::size_t g = 0; g < grids.size(); ++g)
                    ASSERT_EQ(period->row(period->place_of(tick), g),
                              (tick + ticks[g] / 2) / ticks[g]);
            }
        }
    }
    EXPECT_GT(tabled, 5);  // the table is in use for the common divisions
}

}  // namespace
}  // namespace vemra::midi
