// The names of notes and of keys, sharps as '#' and flats as 'b', from one
// table of the letter names in the order of the circle of fifths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vemra {

// A note number as a letter name with sharps, C4 being 60: "C#4", "C-1".
std::string note_name(unsigned note);

// The key of `sharps` sharps (flats below 0), major or minor: "F major",
// "D minor"; empty beyond seven sharps or flats.
std::string key_name(int sharps, bool minor);

// The key that sounds where `fifths` are written for an instrument that
// sounds `chromatic` semitones from its notes; none beyond eleven sharps or
// flats written. vemra's keys go to six sharps or flats: a key beyond sounds
// as its enharmonic key, twelve fifths on or back (seven sharps as five
// flats, eleven flats as one sharp).
std::optional<std::int16_t> sounding_key(int fifths, int chromatic);

}  // namespace vemra
