// The syllables of a row joined for the margin.
#include "plan/lyrics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vemra::midi {
namespace {

TEST(Lyrics, JoinedRows) {
    const std::vector<syllable> row{{0, "Hel"}, {0, "lo "}, {0, "world  "}};
    EXPECT_EQ(join_syllables(row), "Hello world");
    EXPECT_EQ(join_syllables({}), "");
}

}  // namespace
}  // namespace vemra::midi
