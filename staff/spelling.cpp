#include "staff/spelling.hpp"

#include <array>
#include <cstring>

#include "text/decimal.hpp"

namespace vemra {

const char sharp_spellings[7][13] = {
    "C#D#EF#G#A#B", "C#D#E>FG#A#B", ">CD#E>FG#A#B", ">CD#E>F>GA#B",
    ">C>DE>F>GA#B", ">C>DE>F>G>AB", ">C>D>EF>G>AB",
};

const char flat_spellings[7][13] = {
    "C#D#EF#G#A#B", "CbDbEFbGbAB<", "CbDE<FbGbAB<", "CbDE<FbGA<B<",
    "CD<E<FbGA<B<", "CD<E<FG<A<B<", "<D<E<FG<A<BC",
};

//                                   A  B   C  D  E  F  G
const std::int16_t letter_semitone[7] = {9, 11, 0, 2, 4, 5, 7};
const std::int16_t letter_step[7] = {5, 6, 0, 1, 2, 3, 4};

namespace {

// What a spelling character says: which neighbour's letter is drawn on, and
// the mark written there.
struct spelt_as {
    std::int8_t neighbour;
    char mark;
};

constexpr std::array<spelt_as, 256> spellings_by_character = [] {
    std::array<spelt_as, 256> table{};
    table.fill({0, 'o'});
    table['#'] = {-1, '#'};
    table['b'] = {1, 'b'};
    table['>'] = {1, 'n'};
    table['<'] = {-1, 'n'};
    return table;
}();

}  // namespace

void select_spelling(staff_row& row, std::int16_t key) {
    if (key > 6 || key < -6) key = 0;
    const char* spelling = key >= 1 ? sharp_spellings[key] : flat_spellings[-key];
    std::memcpy(row.spelling, spelling, sizeof row.spelling);
}

void place_note(staff_row& row, const char* token) {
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

    // One step of lookup: the neighbour of a mark is always a letter. Done
    // by table rather than by branches, as notes come in no order a branch
    // could guess.
    const int index = pitch_class % 12;
    const spelt_as how = spellings_by_character[static_cast<unsigned char>(row.spelling[index])];
    const char letter = row.spelling[(index + 12 + how.neighbour) % 12];
    const char mark = how.mark;

    // 16-bit column arithmetic, wrapping as the other 16-bit values do.
    const auto octaves = static_cast<std::uint16_t>(octave - row.centre_octave);
    const auto column = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        row.centre_column + 7u * octaves + static_cast<unsigned>(letter_step[letter - 'A'])));
    if (column >= 0 && column < row_width) row.cells[column] = mark;
}

}  // namespace vemra
