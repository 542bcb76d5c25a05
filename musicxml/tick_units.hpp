// The ticks of a score read from MusicXML. Each part gives durations in its own
// `divisions` a quarter note, and may change them: the least common multiple
// of them all holds every duration exactly. vemra's rows take at most
// finest_division ticks a quarter note, so a finer one is scaled down for the
// score the way a MIDI file's division is: divided by the smallest whole number
// that brings it to finest_division or below, each tick rounded to the nearest.
#pragma once

#include <cstdint>
#include <optional>

namespace vemra::musicxml {

inline constexpr std::uint32_t finest_division = 8191;
// The largest `divisions` read, and the largest exact division held.
inline constexpr std::uint64_t max_divisions = 0x7fffffff;
inline constexpr std::uint64_t max_exact_division = std::uint64_t{1} << 40;
// Where the exact division would be finer than max_exact_division, durations
// are counted in this one (2^3 3^3 5 7: whole for every divisions from 1 to 10,
// 12, 14, 15, 18, 20, 21, 24, 27, 28, 30 ...) and rounded.
inline constexpr std::uint64_t fallback_division = 7560;
// The largest tick held: past it a part is read no further.
inline constexpr std::uint64_t max_tick = std::uint64_t{1} << 56;

// The least common multiple of a and b, or nothing past max_exact_division.
std::optional<std::uint64_t> bounded_lcm(std::uint64_t a, std::uint64_t b);

class tick_units {
  public:
    // `exact` is the division durations are counted in.
    explicit tick_units(std::uint64_t exact);

    std::uint64_t exact_division() const { return exact_; }
    // The division the score's ticks are given in.
    std::uint32_t division() const { return division_; }
    bool scales() const { return exact_ != division_; }

    // `amount` of a part's divisions (`divisions` a quarter note) in exact
    // ticks, to the nearest where `divisions` does not divide the exact
    // division; nothing past max_tick.
    std::optional<std::uint64_t> exact_ticks(std::uint64_t amount, std::uint64_t divisions) const;
    std::optional<std::uint64_t> exact_ticks(double amount, std::uint64_t divisions) const;
    // An exact tick in the score's division, to the nearest.
    std::uint64_t scaled(std::uint64_t tick) const;

  private:
    std::uint64_t exact_;
    std::uint32_t division_;
};

}  // namespace vemra::musicxml
