// The options a score is drawn with: from what the file says, or as given
// on the command line. --options prints them; --score draws with them.
#pragma once

#include <cstdint>
#include <string>

#include "plan/score_overrides.hpp"
#include "plan/song_summary.hpp"
#include "staff/score_writer.hpp"
#include "staff/settings.hpp"

namespace vemra::midi {

// Thrown for given options that make no score: rows shorter than a tick.
struct no_score {
    std::string why;
};

// vemra's six settings for a song: -T from `division` (the score's), -D the
// coarsest grid that keeps the rhythm, -B a bar of the signature that holds
// longest, -K the first key signature or else the key that marks the fewest
// notes; each as `given` where it is given there.
settings choose_settings(const song_summary& facts, std::uint32_t division,
                         const score_overrides& given);

// The line --options prints: "-T96 -B16 -D16 -K-2", with -T the file's
// division.
std::string options_line(const settings& chosen, std::uint32_t file_division);

// How the score is drawn: the bars follow every time signature (unless -B
// is given) and the key every key signature (unless -K is given). Throws
// no_score.
score_plan plan_score(const song_summary& facts, const settings& chosen,
                      const score_overrides& given, bool held);

}  // namespace vemra::midi
