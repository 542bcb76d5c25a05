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

// The option letters of the six settings, in the order above. Both
// programs read them; vemra-midi's own record of them is score_overrides,
// whose members have the same names.
inline constexpr char setting_letters[] = "TBDKLC";

// The place of option letter `letter` (upper case) in setting_letters, or
// -1 when it is none of the six.
constexpr int setting_index(char letter) {
    for (int i = 0; i < 6; ++i)
        if (setting_letters[i] == letter) return i;
    return -1;
}

// The member of `record` for the setting at `index` of setting_letters.
template <typename Record>
auto& setting_at(Record& record, int index) {
    switch (index) {
        case 0:
            return record.ticks_per_quarter;
        case 1:
            return record.beats_per_bar;
        case 2:
            return record.display_resolution;
        case 3:
            return record.key;
        case 4:
            return record.start_bar;
        default:
            return record.centre_c_octave;
    }
}

}  // namespace vemra
