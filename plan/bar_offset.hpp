// Bars where the music has them: a song whose file starts the bar at tick 0
// while its music starts a beat or more later, and whose accents fall that
// many beats after the file's bar lines all through, has its bar lines moved
// to where the music starts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "plan/song_summary.hpp"

namespace vemra::plan {

// What the accents are weighed over: a song in one meter whose first note
// (not the drums') falls on a beat of a bar that is not its first, a bar or
// more of it (4 bars at least) after it. Beats are 4 x division /
// denominator ticks from the signature's tick.
struct lead_in_meter {
    std::uint64_t origin = 0;  // where the file's bars start
    std::uint32_t beats = 4;   // in a bar
    std::uint32_t denominator = 4;
    std::uint32_t division = 96;
    std::uint32_t start_beat = 1;  // the beat of the bar the music starts on, from 0
    std::uint8_t median = 60;      // the median note number
};

// The question for `facts`, or none where its bars stay as they are.
std::optional<lead_in_meter> lead_in_question(const song_summary& facts, std::uint32_t division);

// Adds up the accents by beat of the bar: a note within an eighth of a beat
// of a beat weighs its velocity times the beats it sounds (a bar at most),
// twice for a note below the median.
class accent_weights {
  public:
    explicit accent_weights(const lead_in_meter& meter) : meter_(meter), weights_(meter.beats, 0) {}

    void add(std::uint64_t tick, std::uint8_t number, std::uint8_t velocity,
             std::uint64_t duration);

    std::vector<std::uint64_t> take() { return std::move(weights_); }

  private:
    lead_in_meter meter_;
    std::vector<std::uint64_t> weights_;
};

// The beats the bar lines move by for the accents `accents` (by beat of the
// bar, as accent_weights adds them): the beat the music starts on where the
// accents fall there most, at least half as much again as on the file's bar
// lines; else 0.
std::uint32_t lead_in_beats(const lead_in_meter& meter, std::span<const std::uint64_t> accents);

// The tick where bar 1 opens with the bars moved by `beats` beats of
// `meter`'s signature, as a fraction: over `denominator`.
inline std::uint64_t moved_bar_line(std::uint64_t origin, std::uint32_t beats,
                                    std::uint32_t denominator, std::uint32_t division) {
    return origin * denominator + std::uint64_t{beats} * 4 * division;
}

}  // namespace vemra::plan
