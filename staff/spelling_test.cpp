#include "staff/spelling.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace vemra {
namespace {

staff_row fresh_row(std::int16_t key, std::int16_t centre_octave = 4) {
    staff_row row;
    init_row(row, centre_octave);
    clear_row(row);
    select_spelling(row, key);
    return row;
}

// The one column a token changed, and its mark; -1 when none changed.
std::pair<int, char> placed(const char* token, std::int16_t key = 0,
                            std::int16_t centre_octave = 4) {
    staff_row row = fresh_row(key, centre_octave);
    place_note(row, token);
    for (int column = 0; column < row_width; ++column) {
        if (row.cells[column] != blank_line[column]) return {column, row.cells[column]};
    }
    return {-1, ' '};
}

TEST(KeySpelling, SelectsByKeyAndReadsOutOfRangeAsNone) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "C#D#EF#G#A#B"},   {1, "C#D#E>FG#A#B"},      {6, ">C>D>EF>G>AB"}, {-1, "CbDbEFbGbAB<"},
        {-2, "CbDE<FbGbAB<"},  {-6, "<D<E<FG<A<BC"},     {7, "C#D#EF#G#A#B"}, {-7, "C#D#EF#G#A#B"},
        {100, "C#D#EF#G#A#B"}, {-32768, "C#D#EF#G#A#B"},
    };
    for (auto [key, spelling] : cases) {
        EXPECT_EQ(std::string(fresh_row(key).spelling), spelling) << "key " << key;
    }
}

TEST(KeySpelling, EveryKeyDrawsItsMajorScalePlainOnSevenLetters) {
    // The seven notes of a key's major scale need no mark, and stand on
    // seven different letters; the five others all carry one.
    const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    for (int key = -6; key <= 6; ++key) {
        const int tonic = ((7 * key) % 12 + 12) % 12;
        std::string columns;
        for (int degree = 0; degree < 12; ++degree) {
            const int number = 60 + tonic + degree;
            const auto [column, mark] =
                placed(std::to_string(number).c_str(), static_cast<std::int16_t>(key));
            const bool in_scale =
                std::find(std::begin(scale), std::end(scale), degree) != std::end(scale);
            EXPECT_EQ(mark == 'o', in_scale) << "key " << key << ", note " << number;
            if (in_scale) columns += static_cast<char>('0' + column % 7);
        }
        std::sort(columns.begin(), columns.end());
        EXPECT_EQ(columns, "0123456") << "key " << key;
    }
}

struct placement_case {
    const char* token;
    std::int16_t key;
    std::int16_t centre_octave;
    int column;  // -1: nothing drawn
    char mark;
};

TEST(PlaceNote, SpellsAndPlacesNumbersAndLetterNames) {
    const placement_case cases[] = {
        {"60", 0, 4, 30, 'o'},    {"C4", 0, 4, 30, 'o'},    {"c4", 0, 4, 30, 'o'},
        {"61", 0, 4, 30, '#'},    {"C#4", 0, 4, 30, '#'},   {"70", 0, 4, 35, '#'},
        {"E#4", 0, 4, 33, 'o'},   {"B#4", 0, 4, 30, 'o'},   {"H4", 0, 4, 35, 'o'},
        {"Z4", 0, 4, 32, 'o'},    {"C", 0, 4, 2, 'o'},      {"Bb4", 0, 4, 8, 'o'},
        {"C -1", 0, 4, -1, ' '},  {"C\t5", 0, 4, 37, 'o'},  {"64", 0, 4, 32, 'o'},
        {"65", 1, 4, 33, 'n'},    {"66", 1, 4, 33, 'o'},    {"66", -2, 4, 34, 'b'},
        {"64", -2, 4, 32, 'n'},   {"60", -6, 4, 30, 'n'},   {"71", -6, 4, 30, 'o'},
        {"60", 5, 4, 30, 'n'},    {"61", 6, 4, 30, 'o'},    {"60", 0, 5, 23, 'o'},
        {"72", 0, 5, 30, 'o'},    {"65596", 0, 4, 30, 'o'}, {"C9367", 0, 4, 35, 'o'},
        {"60 62", 0, 4, 30, 'o'},  // only the first note of a token counts
    };
    for (const placement_case& c : cases) {
        const auto [column, mark] = placed(c.token, c.key, c.centre_octave);
        EXPECT_EQ(column, c.column) << '"' << c.token << "\" key " << c.key;
        if (c.column >= 0) {
            EXPECT_EQ(mark, c.mark) << '"' << c.token << "\" key " << c.key;
        }
    }
}

TEST(PlaceNote, DrawsNothingForOtherTokensAndOffTheRow) {
    const char* tokens[] = {
        "",         "?60",    "-60", "+60", " 60",
        "\xe9\x34",  // a character above 127, then 4
        "32768",     // wraps negative in 16 bits: no pitch
        "65535",
        "0",    // C-1: column -5
        "127",  // G9: column 69
        "C-32768",  "C32767",
    };
    for (const char* token : tokens) {
        EXPECT_EQ(placed(token).first, -1) << '"' << token << '"';
    }
}

TEST(PlaceNote, EdgesOfTheRowAndTheLastMarkWins) {
    EXPECT_EQ(placed("9").first, 0);
    EXPECT_EQ(placed("113").first, 61);  // F8
    staff_row row = fresh_row(0);
    place_note(row, "64");
    place_note(row, "63");  // D#4 lands on D's column, and E stays
    place_note(row, "62");  // D4 on the same column: the last one wins
    EXPECT_EQ(row.cells[31], 'o');
    EXPECT_EQ(row.cells[32], 'o');
}

}  // namespace
}  // namespace vemra
