// The syllables of a row joined for the margin.
#include "plan/lyrics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vemra::plan {
namespace {

TEST(Lyrics, JoinedRows) {
    const std::vector<syllable> row{{0, "Hel"}, {0, "lo "}, {0, "world  "}};
    EXPECT_EQ(join_syllables(row), "Hello world");
    EXPECT_EQ(join_syllables({}), "");
}

TEST(Lyrics, VersesOfARowAreJoinedInTheirOrder) {
    const std::vector<syllable> row{{0, "One ", 0}, {0, "Two", 1}, {0, "Three", 2}, {48, "la", 0}};
    EXPECT_EQ(join_syllables(row), "One la / Two / Three");
    // A verse with no words in the row is passed over.
    EXPECT_EQ(join_syllables(std::vector<syllable>{{0, "a", 0}, {0, "  ", 1}, {0, "c", 2}}),
              "a / c");
    EXPECT_EQ(one_verse(row, 2).size(), 1u);
    EXPECT_EQ(one_verse(row, 2)[0].text, "Three");
    // The verse chosen is the row's only one: other words at its tick (the
    // ticks --textconv marks) join it as words of one verse do.
    std::vector<syllable> chosen = one_verse(row, 2);
    chosen.push_back({0, " E4@5", 0});
    EXPECT_EQ(join_syllables(chosen), "Three E4@5");
}

}  // namespace
}  // namespace vemra::plan
