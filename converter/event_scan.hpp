// Event lines read into events: the plain reading of one piece, and a fast
// scanner that reads many pieces straight from the input buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "staff/note_places.hpp"
#include "staff/spelling.hpp"
#include "text/vector_level.hpp"

namespace vemra {

// What one piece of input says: a time, and where its note is drawn (a
// column outside the row for none).
struct event {
    std::int32_t time;
    placement note;
};

// The event of a piece as piece_reader gives it (ending at its line feed,
// or else at a NUL): the time field read as the decimal reader reads it,
// then the note token after the digits that open the line and the white
// space after them. This is the reading the scanner is held to.
event read_event(const char* piece, const note_places& notes);

struct scan_result {
    std::size_t consumed;  // bytes of whole pieces read
    std::size_t events;    // events written, one per piece but those left out
    bool full;             // stopped for want of room in `events`: call again
};

// Reads pieces from the start of `text` (`size` bytes, at the start of a
// piece, with 64 more bytes after them that can be read) into `events`, as
// many as are plain: ending in a line feed, or cut at 98 characters, with
// no carriage return or Ctrl-Z. Stops at the first piece that is not plain,
// at a piece that runs past the end of `text`, or when the `capacity`
// events (64 or more) are written or nearly, which `full` tells. The pieces
// and events are those piece_reader and read_event give, but that some
// events that can change nothing are left out:
// - the pieces of a long line after a first piece, if they hold nothing but
//   blanks and tabs: they say nothing (time 0, no note);
// - an event that draws nothing, at a time from 0 up to that of the event
//   written just before it (up to 2^31 - 2^15 - 1): the rows, which only
//   move forward, are past its time already.
scan_result scan_events(vector_level level, const char* text, std::size_t size,
                        const note_places& notes, event* events, std::size_t capacity);

}  // namespace vemra
