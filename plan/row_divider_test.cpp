// Division by a multiplication, held to the division.
#include "plan/row_divider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vemra::plan {
namespace {

TEST(RowDivider, DividesAsTheDivisionDoes) {
    std::mt19937 random(3);
    const std::uint32_t edges[] = {0, 1, 2, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
    // Small divisors, the largest, and random ones of up to 16 and 32 bits.
    const std::uint32_t large[] = {0x7fffffffu, 0x80000000u, 0x80000001u, 0xfffffffeu, 0xffffffffu};
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t divisor =
            i < 40     ? static_cast<std::uint32_t>(i + 1)
            : i < 45   ? large[i - 40]
            : i < 1000 ? 1 + static_cast<std::uint32_t>(random() % 0xffffu)
                       : std::max<std::uint32_t>(1, static_cast<std::uint32_t>(random()));
        const row_divider by(divisor);
        for (const std::uint32_t n : edges)
            ASSERT_EQ(by.divide(n), n / divisor) << n << " / " << divisor;
        for (int k = 0; k < 50; ++k) {
            const auto n = static_cast<std::uint32_t>(random());
            ASSERT_EQ(by.divide(n), n / divisor) << n << " / " << divisor;
            const std::uint32_t multiple = divisor * (n / divisor);  // and the row ends
            ASSERT_EQ(by.divide(multiple), multiple / divisor);
            if (multiple > 0) {
                ASSERT_EQ(by.divide(multiple - 1), (multiple - 1) / divisor);
            }
        }
    }
}

}  // namespace
}  // namespace vemra::plan
