// The words of a song: its lyric events, or in a karaoke (.kar) file the
// text events of its lyric track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemra::midi {

// A lyric event (meta event 0x05), a text event (0x01), or a marker or cue
// point (0x06, 0x07) of a track.
struct text_event {
    std::uint64_t tick = 0;
    std::size_t track = 0;
    bool lyric = false;  // false: a text event
    std::string_view text;
    bool marker = false;  // a marker or cue point (and no lyric)
};

struct syllable {
    std::uint64_t tick = 0;
    std::string text;
    std::size_t verse = 0;  // its place among the syllables of its tick: its verse, from 0
};

// Whether a file name names a karaoke file: it ends in ".kar", in any case.
bool karaoke_name(std::string_view file_name);

// The syllables of a song, in time order. Where there are lyric events they
// are the syllables. Where there are none, a karaoke file (by its name, or by
// a text event opening with "@K", the karaoke header) has its words in the
// text events of one track, those after its last header line ("@..."), in
// the track with the most of them: those are the syllables, with the line
// codes "/" and "\" taken out. Markers are no syllables. Control characters
// are taken out of every syllable, and a syllable left empty is dropped.
// Several syllables at one tick are verses, numbered in the order they came.
std::vector<syllable> pick_lyrics(std::span<const text_event> events, bool karaoke_file);

// The syllables of verse `verse` (from 0) alone.
std::vector<syllable> one_verse(std::span<const syllable> syllables, std::size_t verse);

// The words of the syllables in one row: each verse's one after another as
// they came, blanks at the end dropped, and the verses joined with " / ".
std::string join_syllables(std::span<const syllable> in_row);

}  // namespace vemra::midi
