#include "midi/running_sums.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vemra::midi {
namespace {

// Every length around the four-count steps, with counts small and large
// (sums that wrap past 2^32 included, as unsigned sums do).
TEST(RunningSums, SumAsThePlainDefinition) {
    std::mt19937 random(7);
    for (std::size_t size = 0; size <= 41; ++size) {
        for (const std::uint32_t most : {3u, 70000u, 0xFFFFFFFFu}) {
            std::vector<std::uint32_t> counts(size);
            for (std::uint32_t& n : counts)
                n = static_cast<std::uint32_t>(random() % (std::uint64_t{most} + 1));
            std::vector<std::uint32_t> plain = counts;
            const std::uint32_t plain_total = running_sums_plain(plain.data(), size);
            EXPECT_EQ(running_sums(counts.data(), size), plain_total) << size;
            EXPECT_EQ(counts, plain) << size;
        }
    }
}

TEST(RunningSums, OfKnownCounts) {
    std::vector<std::uint32_t> counts = {2, 0, 1, 5, 0, 0, 3};
    EXPECT_EQ(running_sums(counts.data(), counts.size()), 11u);
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 2, 2, 3, 8, 8, 8}));
}

}  // namespace
}  // namespace vemra::midi
