// vemra-midi --list on a MusicXML score: a table of its parts, for choosing
// --part, then what holds for the whole score, in the form of the listing of
// a MIDI file's tracks (midi/track_list.hpp): plain ASCII, LF line ends,
// fields separated by one tab, '-' for a field with nothing in it:
//
//   part  id  staves  notes  lowest  highest  name  instrument
//   1     P1  2       120    48 C3   79 G5    Piano Piano
//   (blank line)
//   format    musicxml
//   division  480
//   parts     1
//   meters    4/4 (bar 1), 3/4 (bar 9)
//   keys      -1 F major (bar 1)
//   tempos    q=120 (bar 1)
//   bars      32
//   lyrics    yes (40 syllables)
//
// Bars are named by the numbers the measures are written with.
#pragma once

#include <string>

#include "musicxml/score_description.hpp"

namespace vemra::midi {

std::string list_parts(const musicxml::score_description& score);

}  // namespace vemra::midi
