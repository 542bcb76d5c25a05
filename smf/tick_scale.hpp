// vemra's rows are 4 x T / D ticks in 16 bits, so that T goes up to 8191
// ticks per quarter note. The ticks of a file of a finer division are scaled
// down for its score.
#pragma once

#include <cstdint>

namespace vemra::smf {

inline constexpr std::uint32_t finest_division = 8191;

class tick_scale {
  public:
    // The file's division; divisions up to finest_division are kept.
    explicit tick_scale(std::uint32_t division)
        : from_(division), to_(division / ((division + finest_division - 1) / finest_division)) {}

    std::uint32_t file_division() const { return from_; }
    // The division the score is drawn with: the file's, divided by the
    // smallest whole number that brings it to finest_division or below.
    std::uint32_t division() const { return to_; }
    bool scales() const { return from_ != to_; }

    // A tick of the file in the score's ticks, to the nearest.
    std::uint64_t operator()(std::uint64_t tick) const {
        if (!scales()) return tick;
        return tick / from_ * to_ + (tick % from_ * to_ + from_ / 2) / from_;
    }

    // The first tick of the file that is `to` or more in the score's ticks
    // (UINT64_MAX where none is). Scaling keeps the order of ticks: the
    // ticks below it are those that scale below `to`.
    std::uint64_t first_at(std::uint64_t to) const {
        if (!scales()) return to;
        std::uint64_t low = 0, high = UINT64_MAX;
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if ((*this)(middle) >= to) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return (*this)(low) >= to ? low : UINT64_MAX;
    }

  private:
    std::uint32_t from_;
    std::uint32_t to_;
};

}  // namespace vemra::smf
