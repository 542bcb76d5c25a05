// The key spellings, and the placing of one note into the row being built.
#pragma once

#include <cstdint>

#include "staff/staff_row.hpp"
#include "text/decimal.hpp"

namespace vemra {

// Indexed by the number of sharps (or flats), 0 to 6. Each spelling gives,
// per pitch class from C, the letter drawn plain, or "#"/"b" for a sharp or
// flat of the neighbouring letter, or ">"/"<" for a natural of the letter
// above/below that the key alters.
extern const char sharp_spellings[7][13];
extern const char flat_spellings[7][13];

// Indexed by a letter's distance from A.
extern const std::int16_t letter_semitone[7];
extern const std::int16_t letter_step[7];

// Stores the spelling of `key` (sharps positive, flats negative; out of
// range reads as 0) in the row, and what follows from it for each pitch
// class.
void select_spelling(staff_row& row, std::int16_t key);

// Reads the note token (a note number, or a letter, optional "#" and an
// octave) and writes its mark into the row. Anything else, a negative note
// number, or a column outside the row draws nothing. Inline: it runs for
// every line.
inline void place_note(staff_row& row, const char* token) {
    std::int16_t pitch_class;
    std::int16_t octave;
    if (is_digit(*token)) {
        const auto number = static_cast<std::int16_t>(read_digits32(token));
        if (number < 0) return;  // 32768 to 65535 wrap negative: no pitch
        octave = static_cast<std::int16_t>(number / 12 - 1);
        pitch_class = static_cast<std::int16_t>(number % 12);
    } else if (is_letter(*token)) {
        pitch_class = letter_semitone[(to_upper(*token) - 'A') % 7];
        ++token;
        if (*token == '#') {
            ++pitch_class;
            ++token;
        }
        octave = read_decimal16(token);
    } else {
        return;
    }
    // Pitch class 12 (B sharp by name) is spelt as pitch class 0.
    const staff_row::spelt how = row.spelt_as[pitch_class % 12];
    // 16-bit column arithmetic, wrapping as the other 16-bit values do.
    const auto octaves = static_cast<std::uint16_t>(octave - row.centre_octave);
    const auto column = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        row.centre_column + 7u * octaves + static_cast<unsigned>(how.step)));
    if (column >= 0 && column < row_width) row.cells[column] = how.mark;
}

}  // namespace vemra
