// The first pass of --score and --options over the merged tracks, one
// event at a time in time order: the plain pass that the program's windowed
// one (midi/windowed_scan.hpp) is held to.
#pragma once

#include <cstdint>

#include "midi/song_input.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

// Reads the events of the song's tracks, of which the notes its choice
// draws count; with `texts`, keeps the lyric and text events too.
// `spacing_division` is the division the grids are tried with.
song_facts scan_song(const song_input& song, std::uint32_t spacing_division, bool texts);

}  // namespace vemra::midi
