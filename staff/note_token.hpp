// The note token of an event line: a note number, or a letter, an optional
// "#" and an octave.
#pragma once

#include <cstdint>

#include "text/decimal.hpp"

namespace vemra {

// Pitch class of each natural letter, indexed by its distance from A.
inline constexpr std::int16_t letter_semitone[7] = {9, 11, 0, 2, 4, 5, 7};

struct pitch {
    std::int16_t pitch_class;  // 0 to 12: B sharp by name is 12
    std::int16_t octave;       // C4 is middle C
};

// The pitch of note number `number` (60 is middle C), as a token of its
// digits reads.
inline pitch number_pitch(std::uint16_t number) {
    return {static_cast<std::int16_t>(number % 12), static_cast<std::int16_t>(number / 12 - 1)};
}

// Reads the token at `token`. False for anything else: a sign,
// punctuation, white space, an empty token, or a note number that the
// 16-bit reader turns negative (32768 to 65535), for which no pitch class
// exists. Inline: it runs for every line.
inline bool read_note_token(const char* token, pitch& note) {
    if (is_digit(*token)) {
        const auto number = static_cast<std::int16_t>(read_digits32(token));
        if (number < 0) return false;
        note.octave = static_cast<std::int16_t>(number / 12 - 1);
        note.pitch_class = static_cast<std::int16_t>(number % 12);
        return true;
    }
    if (is_letter(*token)) {
        note.pitch_class = letter_semitone[(to_upper(*token) - 'A') % 7];
        ++token;
        if (*token == '#') {
            ++note.pitch_class;
            ++token;
        }
        note.octave = read_decimal16(token);
        return true;
    }
    return false;
}

}  // namespace vemra
