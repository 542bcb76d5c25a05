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

// A lyric event (meta event 0x05) or a text event (0x01) of a track.
struct text_event {
    std::uint64_t tick = 0;
    std::size_t track = 0;
    bool lyric = false;  // false: a text event
    std::string_view text;
};

struct syllable {
    std::uint64_t tick = 0;
    std::string text;
};

// Whether a file name names a karaoke file: it ends in ".kar", in any case.
bool karaoke_name(std::string_view file_name);

// The syllables of a song, in time order. Where there are lyric events they
// are the syllables. Where there are none, a karaoke file (by its name, or by
// a text event opening with "@K", the karaoke header) has its words in the
// text events of one track, the one with the most of them that are not
// header lines ("@..."): those are the syllables, with the line codes "/" and
// "\" taken out. Control characters are taken out of every syllable, and a
// syllable left empty is dropped.
std::vector<syllable> pick_lyrics(std::span<const text_event> events, bool karaoke_file);

// The words of the syllables in one row, one after another as they came.
// Blanks at the end are dropped.
std::string join_syllables(std::span<const syllable> in_row);

}  // namespace vemra::midi
