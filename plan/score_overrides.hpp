// vemra's own options as given on a command line, where they win over what
// the song suggests: each one absent or given. Its members are named as
// the settings are (staff/settings.hpp), so that setting_at() finds them.
#pragma once

#include <cstdint>
#include <optional>

namespace vemra::plan {

struct score_overrides {
    std::optional<std::int16_t> ticks_per_quarter;   // -T
    std::optional<std::int16_t> beats_per_bar;       // -B: rows in a bar
    std::optional<std::int16_t> display_resolution;  // -D: rows in a whole note
    std::optional<std::int16_t> key;                 // -K
    std::optional<std::int16_t> start_bar;           // -L
    std::optional<std::int16_t> centre_c_octave;     // -C

    // vemra-midi's own, not one of vemra's settings.
    std::optional<std::int16_t> bar_offset;  // --bar-offset: beats the bars move by
};

}  // namespace vemra::plan
