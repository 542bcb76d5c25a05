// The key spellings, and the placing of one note into the row being built.
#pragma once

#include <cstdint>

#include "staff/staff_row.hpp"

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
// number, or a column outside the row draws nothing.
void place_note(staff_row& row, const char* token);

}  // namespace vemra
