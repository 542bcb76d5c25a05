// vemra's rows are 4 x T / D ticks in 16 bits, so that T goes up to 8191
// ticks per quarter note. The ticks of a file of a finer division are scaled
// down for its score.
#pragma once

#include <cstdint>

namespace vemra::midi {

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

  private:
    std::uint32_t from_;
    std::uint32_t to_;
};

}  // namespace vemra::midi
