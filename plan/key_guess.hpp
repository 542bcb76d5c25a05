// The key of a song that has no key signature, guessed from its notes.
#pragma once

#include <array>
#include <cstdint>

namespace vemra::midi {

// How many notes of each pitch class (0 = C ... 11 = B) are drawn.
using pitch_counts = std::array<std::uint64_t, 12>;

// The key from -6 to 6 (flats negative) whose spelling marks the fewest of
// the notes with "#", "b" or "n"; of keys that mark as few, the one with
// fewer sharps or flats, then the one with sharps.
std::int16_t guess_key(const pitch_counts& counts);

}  // namespace vemra::midi
