// vemra-midi --list on a MusicXML score: its parts, for choosing --part,
// then what holds for the whole score (plan/song_listing.hpp):
//
//   part  id  staves  notes  lowest  highest  name  instrument
//   1     P1  2       120    48 C3   79 G5    Piano Piano
//
// and the score's format ("musicxml"), division, parts, meters, keys (as
// the score draws them: those of its first pitched part, as they sound),
// tempos, bars and lyrics. Bars are named by the numbers the measures are
// written with.
#pragma once

#include "musicxml/score_description.hpp"
#include "plan/song_listing.hpp"

namespace vemra::midi {

plan::song_listing list_parts(const musicxml::score_description& score);

}  // namespace vemra::midi
