// vemra-midi --list on a MIDI file: its tracks, for choosing --track and
// --channel, then what holds for the whole song (plan/song_listing.hpp):
//
//   track  channels  notes  lowest  highest  first  last  name  instruments
//   1      1,10      120    48 C3   79 G5    1.1    32.4  Piano Acoustic Grand Piano, drums
//
// and the song's format, division, tracks, meters, keys, tempos, bars, time
// and lyrics. Bar 1 starts at tick 0, and every time signature opens a bar
// where it stands; the song is in 4/4 at q=120 until its first time
// signature and tempo. In a format 2 file each track is a sequence of its
// own: its times are in its own bars, and the song's meters, keys, tempos,
// bars and time are '-'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "plan/song_listing.hpp"
#include "smf/problem.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::midi {

struct track_listing {
    plan::song_listing listing;
    std::vector<std::pair<std::size_t, smf::problem>> damage;  // by track index, as it was met
};

// The listing of every track of `file`; `karaoke_file` as the file's name
// tells (for the words, as the score finds them).
track_listing list_tracks(std::span<const std::uint8_t> file, const smf::smf_layout& layout,
                          bool karaoke_file);

}  // namespace vemra::midi
