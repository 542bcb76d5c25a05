// The time signatures over a song: the one that holds longest, and where bars open.
#include "plan/meter_map.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vemra::plan {
namespace {

using signatures = std::vector<time_signature>;

TEST(MeterMap, MainSignatureIsTheOneThatHoldsLongest) {
    struct case_ {
        signatures in;
        std::uint64_t song_end;
        std::uint32_t numerator, denominator;
    };
    const case_ cases[] = {
        {{}, 1000, 4, 4},
        // A pickup bar of one eighth, then 4/4.
        {{{0, 1, 8}, {48, 4, 4}}, 4000, 4, 4},
        // A song in 3/4 that closes with a bar of 4/4.
        {{{0, 3, 4}, {2880, 4, 4}}, 3264, 3, 4},
        // Of two at the same tick the later holds; ties go to the earlier.
        {{{0, 2, 4}, {0, 6, 8}, {960, 5, 4}}, 1920, 6, 8},
        // Before the first signature the song is in 4/4.
        {{{3000, 3, 4}}, 4000, 4, 4},
        // Signatures past the last note hold for nothing.
        {{{0, 3, 4}, {5000, 7, 8}, {9000, 5, 8}}, 4000, 3, 4},
        // A song without notes: the first signature in force.
        {{{0, 3, 4}, {480, 4, 4}}, 0, 3, 4},
    };
    for (const case_& c : cases) {
        const time_signature s = main_signature(c.in, c.song_end);
        EXPECT_EQ(s.numerator, c.numerator) << c.in.size() << " signatures to " << c.song_end;
        EXPECT_EQ(s.denominator, c.denominator) << c.in.size() << " signatures to " << c.song_end;
    }
}

TEST(MeterMap, BarsInRows) {
    EXPECT_EQ(bar_rows({0, 4, 4}, 16), 16u);
    EXPECT_EQ(bar_rows({0, 6, 8}, 8), 6u);
    EXPECT_EQ(bar_rows({0, 3, 4}, 12), 9u);
    EXPECT_TRUE(whole_bar({0, 6, 8}, 8));
    EXPECT_FALSE(whole_bar({0, 5, 8}, 12));
    EXPECT_FALSE(whole_bar({0, 3, 16}, 8));
    EXPECT_EQ(bar_rows({0, 3, 16}, 8), 2u);  // 1.5 rows, to the nearest
    EXPECT_EQ(bar_rows({0, 1, 16}, 4), 1u);  // never less than a row
}

TEST(MeterMap, SignaturesTakeEffectAtTheirRows) {
    // 96 ticks a quarter, 8 rows a whole note: rows of 48 ticks.
    const std::vector<vemra::bar_change> pickup =
        bar_changes(signatures{{0, 1, 8}, {48, 4, 4}}, 8, 384);
    ASSERT_EQ(pickup.size(), 2u);
    EXPECT_EQ(pickup[0].row, 0);
    EXPECT_EQ(pickup[0].rows, 1u);
    EXPECT_EQ(pickup[1].row, 1);
    EXPECT_EQ(pickup[1].rows, 8u);

    // A first signature later on follows 4/4 from row 0; a tick between rows
    // goes to the nearest; of two in one row the last holds.
    const std::vector<vemra::bar_change> later =
        bar_changes(signatures{{380, 2, 4}, {400, 3, 4}, {1000, 6, 8}}, 8, 384);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0].row, 0);
    EXPECT_EQ(later[0].rows, 8u);
    EXPECT_EQ(later[1].row, 8);
    EXPECT_EQ(later[1].rows, 6u);
    EXPECT_EQ(later[2].row, 21);  // 1000 + 24 = 1024 ticks: row 21
    EXPECT_EQ(later[2].rows, 6u);
}

}  // namespace
}  // namespace vemra::plan
