// Note and key names, and the key a transposing instrument sounds.
#include "staff/pitch_names.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace vemra {
namespace {

TEST(PitchNames, NotesAndKeys) {
    const char* notes[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (unsigned n = 0; n < 12; ++n) EXPECT_EQ(note_name(60 + n), std::string(notes[n]) + "4");
    EXPECT_EQ(note_name(0), "C-1");
    EXPECT_EQ(note_name(127), "G9");
    struct key_case {
        int sharps;
        bool minor;
        const char* name;
    };
    const key_case keys[] = {
        {-7, false, "Cb major"}, {-1, false, "F major"}, {0, false, "C major"},
        {7, false, "C# major"},  {-7, true, "Ab minor"}, {-3, true, "C minor"},
        {0, true, "A minor"},    {3, true, "F# minor"},  {7, true, "A# minor"},
        {8, false, ""},          {-8, true, ""},
    };
    for (const key_case& k : keys) EXPECT_EQ(key_name(k.sharps, k.minor), k.name) << k.sharps;
}

TEST(PitchNames, TheKeyATransposingInstrumentSounds) {
    EXPECT_EQ(sounding_key(0, -2), -2);  // a B-flat trumpet's C major sounds B-flat major
    EXPECT_EQ(sounding_key(-2, -2), -4);
    EXPECT_EQ(sounding_key(3, -3), 6);    // an A clarinet's A major sounds F-sharp major
    EXPECT_EQ(sounding_key(0, -9), -3);   // an E-flat alto saxophone's C major sounds E-flat
    EXPECT_EQ(sounding_key(-4, -2), -6);  // A-flat major a tone down is G-flat, not F-sharp
    EXPECT_EQ(sounding_key(-5, -2), 5);   // D-flat major a tone down: C-flat, drawn as B
    // Keys beyond six sharps or flats as their enharmonic keys, twelve
    // fifths away, to eleven sharps or flats written.
    const std::array<std::pair<int, int>, 8> beyond{
        {{7, -5}, {-7, 5}, {8, -4}, {-8, 4}, {11, -1}, {-11, 1}, {9, -3}, {-10, 2}}};
    for (const auto& [written, sounding] : beyond)
        EXPECT_EQ(sounding_key(written, 0), sounding) << written;
    EXPECT_EQ(sounding_key(11, 2), 1);  // written beyond, sounding within
    EXPECT_EQ(sounding_key(12, 0), std::nullopt);
    EXPECT_EQ(sounding_key(-12, 0), std::nullopt);
}

}  // namespace
}  // namespace vemra
