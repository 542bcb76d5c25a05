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
}

}  // namespace
}  // namespace vemra::plan
