// vemra-midi --list: a table of a file's tracks, for choosing --track and
// --channel, then what holds for the whole song. Plain ASCII, LF line ends,
// fields separated by one tab, '-' for a field with nothing in it:
//
//   track  channels  notes  lowest  highest  first  last  name  instruments
//   1      1,10      120    48 C3   79 G5    1.1    32.4  Piano Acoustic Grand Piano, drums
//   (blank line)
//   format    1
//   division  96
//   tracks    2
//   meters    4/4 (bar 1), 3/4 (bar 9)
//   keys      -1 F major (bar 1)
//   tempos    q=120 (bar 1), q=90 (bar 17)     or "12 tempos: q=60 to q=140"
//   bars      32
//   time      1:04
//   lyrics    yes (40 syllables)               or "no"
//
// Bar 1 starts at tick 0, and every time signature opens a bar where it
// stands; the song is in 4/4 at q=120 until its first time signature and
// tempo. In a format 2 file each track is a sequence of its own: its times
// are in its own bars, and the song's meters, keys, tempos, bars and time
// are '-'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "smf/problem.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::midi {

struct track_listing {
    std::string text;
    std::vector<std::pair<std::size_t, problem>> damage;  // by track index, as it was met
};

// The listing of every track of `file`; `karaoke_file` as the file's name
// tells (for the words, as the score finds them).
track_listing list_tracks(std::span<const std::uint8_t> file, const smf_layout& layout,
                          bool karaoke_file);

// A name as the listings show it: plain ASCII (control characters and
// bytes beyond ASCII become '?'), without blanks at either end, a long one
// cut; "-" where nothing is left.
std::string clean_name(std::string_view raw);

// A note number as a letter name with sharps, C4 being 60: "C#4", "C-1".
std::string note_name(unsigned note);

// A key signature as "-1 F major" or "0 A minor"; empty where it names no key.
std::string key_name(int sharps, bool minor);

}  // namespace vemra::midi
