// The six settings a score is drawn with, each an option letter and a
// number: vemra reads them from its command line, and vemra-midi chooses
// them for a song.
#pragma once

#include <cstdint>

namespace vemra {

struct settings {
    std::int16_t ticks_per_quarter = 96;  // T
    std::int16_t beats_per_bar = 4;       // B: rows in a bar
    std::int16_t display_resolution = 4;  // D: rows in a whole note
    std::int16_t key = 0;                 // K
    std::int16_t start_bar = 1;           // L
    std::int16_t centre_c_octave = 4;     // C
};

}  // namespace vemra
