#include "smf/running_sums.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vemra::smf {
namespace {

// Every length around the steps of four and eight counts, with counts small
// and large (sums that wrap included, as unsigned sums do).
template <typename Count>
void hold_to_plain(std::mt19937& random) {
    for (std::size_t size = 0; size <= 41; ++size) {
        for (const std::uint64_t most : {3ull, 9000ull, 0xFFFFFFFFull}) {
            std::vector<Count> counts(size);
            for (Count& n : counts) n = static_cast<Count>(random() % (most + 1));
            std::vector<Count> plain = counts;
            const Count plain_total = running_sums_plain(plain.data(), size);
            EXPECT_EQ(running_sums(counts.data(), size), plain_total) << size;
            EXPECT_EQ(counts, plain) << size;
        }
    }
}

TEST(RunningSums, SumAsThePlainDefinition) {
    std::mt19937 random(7);
    hold_to_plain<std::uint32_t>(random);
    hold_to_plain<std::uint16_t>(random);
}

TEST(RunningSums, OfKnownCounts) {
    std::vector<std::uint32_t> counts = {2, 0, 1, 5, 0, 0, 3};
    EXPECT_EQ(running_sums(counts.data(), counts.size()), 11u);
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 2, 2, 3, 8, 8, 8}));
    std::vector<std::uint16_t> small = {1, 1, 1, 1, 1, 1, 1, 1, 4};
    EXPECT_EQ(running_sums(small.data(), small.size()), 12u);
    EXPECT_EQ(small, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace vemra::smf
