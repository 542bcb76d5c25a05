#include "staff/spelling.hpp"

#include <cstring>

namespace vemra {

const char sharp_spellings[7][13] = {
    "C#D#EF#G#A#B", "C#D#E>FG#A#B", ">CD#E>FG#A#B", ">CD#E>F>GA#B",
    ">C>DE>F>GA#B", ">C>DE>F>G>AB", ">C>D>EF>G>AB",
};

const char flat_spellings[7][13] = {
    "C#D#EF#G#A#B", "CbDbEFbGbAB<", "CbDE<FbGbAB<", "CbDE<FbGA<B<",
    "CD<E<FbGA<B<", "CD<E<FG<A<B<", "<D<E<FG<A<BC",
};

//                                A  B  C  D  E  F  G
const std::int16_t letter_step[7] = {5, 6, 0, 1, 2, 3, 4};

namespace {

// What a spelling character says: which neighbour's letter is drawn on, and
// the mark written there.
struct spelling_character {
    int neighbour;
    char mark;
};

spelling_character meaning_of(char c) {
    switch (c) {
        case '#':
            return {-1, '#'};
        case 'b':
            return {1, 'b'};
        case '>':
            return {1, 'n'};
        case '<':
            return {-1, 'n'};
        default:
            return {0, 'o'};
    }
}

}  // namespace

void select_spelling(staff_row& row, std::int16_t key) {
    if (key > 6 || key < -6) key = 0;
    const char* spelling = key >= 1 ? sharp_spellings[key] : flat_spellings[-key];
    std::memcpy(row.spelling, spelling, sizeof row.spelling);
    // One step of lookup: the neighbour of a mark is always a letter.
    // Neighbours wrap around the twelve.
    for (int index = 0; index < 12; ++index) {
        const spelling_character how = meaning_of(row.spelling[index]);
        const char letter = row.spelling[(index + 12 + how.neighbour) % 12];
        row.spelt_as[index] = {static_cast<std::int8_t>(letter_step[letter - 'A']), how.mark};
    }
}

}  // namespace vemra
