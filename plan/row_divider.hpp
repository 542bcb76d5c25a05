// Division of a time by a fixed row length, by a multiplication.
//
// Why: the grid test snaps every onset of a song to the rows of seven grids,
// and a 64-bit division takes tens of cycles where a multiplication takes a
// few. For a divisor d below 2^32, let m = floor((2^64 - 1) / d) =
// (2^64 - 1 - r) / d with r < d. For a numerator n below 2^32,
// (n + 1) m / 2^64 = (n + 1) / d - (n + 1)(r + 1) / (d 2^64), and the part
// taken off is at most 1 / d, as (n + 1)(r + 1) is at most 2^64: so the high
// 64 bits of (n + 1) m are floor(n / d) exactly, with no divisor set apart
// (1 among them). A test holds it to the division.
#pragma once

#include <cstdint>

namespace vemra::plan {

class row_divider {
  public:
    // `divisor` is 1 or more.
    explicit row_divider(std::uint32_t divisor) : magic_(UINT64_C(0xFFFFFFFFFFFFFFFF) / divisor) {}

    // numerator / divisor, for a numerator below 2^32.
    std::uint64_t divide(std::uint32_t numerator) const {
        __extension__ using wide = unsigned __int128;
        return static_cast<std::uint64_t>(
            (static_cast<wide>(magic_) * (std::uint64_t{numerator} + 1)) >> 64);
    }

  private:
    std::uint64_t magic_;
};

}  // namespace vemra::plan
