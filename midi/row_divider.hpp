// Division of a time by a fixed row length, by a multiplication.
//
// Why: the grid test snaps every onset of a song to the rows of seven grids,
// and a 64-bit division takes tens of cycles where a multiplication takes a
// few. For numerators below 2^32 and a divisor d, the high 64 bits of n x
// (floor((2^64 - 1) / d) + 1) are floor(n / d) exactly (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation", 2019). A test holds it to
// the division.
#pragma once

#include <cstdint>

namespace vemra::midi {

class row_divider {
  public:
    // `divisor` is 1 or more.
    explicit row_divider(std::uint32_t divisor)
        : magic_(UINT64_C(0xFFFFFFFFFFFFFFFF) / divisor + 1), one_(divisor == 1) {}

    // numerator / divisor, for a numerator below 2^32.
    std::uint64_t divide(std::uint32_t numerator) const {
        __extension__ using wide = unsigned __int128;
        if (one_) return numerator;  // whose magic number, 2^64, does not fit
        return static_cast<std::uint64_t>((static_cast<wide>(magic_) * numerator) >> 64);
    }

  private:
    std::uint64_t magic_;
    bool one_;
};

}  // namespace vemra::midi
