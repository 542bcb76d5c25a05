// vemra-midi --list: what a reader of either format says of a song, and the
// one writer of its text. First a table of the song's rows (a MIDI file's
// tracks, a score's parts), for choosing them; then what holds for the
// whole song. Lines end in LF, fields are separated by one tab, and a field
// with nothing in it is '-'. The names a file gives are UTF-8 with the
// control characters and broken bytes as '?' (text/listed_name.hpp).
//
//   track  channels  notes  lowest  highest  ...  name   instruments
//   1      1,10      120    48 C3   79 G5    ...  Piano  Acoustic Grand Piano, drums
//   (blank line)
//   format    1
//   division  96
//   tracks    2
//   meters    4/4 (bar 1), 3/4 (bar 9)
//   keys      -1 F major (bar 1)
//   tempos    q=120 (bar 1), q=100.5 (bar 17)     or "12 tempos: q=60 to q=140"
//   bars      32
//   time      1:04                                 where the format gives one
//   lyrics    yes (40 syllables)                   or "no"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemra::plan {

// One field of a row.
struct listing_field {
    enum class kind : std::uint8_t {
        text,  // as it stands
        name,  // a name the file gives
        note,  // a note number, "60 C4"; '-' beyond 0 to 127
    };
    kind is = kind::text;
    std::string text;
    int note = -1;

    static listing_field plain(std::string text) { return {kind::text, std::move(text), -1}; }
    static listing_field name(std::string_view raw) { return {kind::name, std::string(raw), -1}; }
    static listing_field pitch(int note) { return {kind::note, {}, note}; }
};

// A time signature, key or tempo from the bar it stands in: `bar` is the
// bar's number, or as the file writes it (a name, which may be empty).
struct listed_meter {
    std::string text;  // "3/4", or as the file writes it
    std::string bar;
};
struct listed_key {
    int sharps = 0;  // flats below 0: as the score draws it
    bool minor = false;
    std::string bar;
};
struct listed_tempo {
    double quarters_per_minute = 120;
    std::string bar;
};

struct song_listing {
    std::string row_kind;              // "track", "part": the first column, numbered from 1
    std::vector<std::string> columns;  // the heads of the other columns
    std::vector<std::vector<listing_field>> rows;

    std::string format;  // "1", "musicxml"
    std::uint32_t division = 0;
    // Each row a song of its own (a MIDI file of format 2): the song's
    // meters, keys, tempos, bars and time are '-'.
    bool independent = false;
    std::vector<listed_meter> meters;
    std::vector<listed_key> keys;
    std::vector<listed_tempo> tempos;
    std::uint64_t bars = 0;
    bool timed = false;  // the song's time is listed: `seconds`
    std::uint64_t seconds = 0;
    std::uint64_t syllables = 0;
};

std::string write_listing(const song_listing& listing);

}  // namespace vemra::plan
