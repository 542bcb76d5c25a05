// The fast row writer: rows written in place in a large window of output
// lines laid out ahead of time, bar rows and blank rows where they fall, and
// the place in the timeline kept in locals while a run of events is taken.
//
// Why it is fast:
// - The window (the room) holds some 2,000 output lines, already laid out
//   as the bar rows and blank rows that come next. Moving on to the next row
//   is moving a pointer by one line, or two past a bar row; a note is one
//   byte stored into the row. Nothing is copied or cleared a row at a time.
// - The room is written out whole, and laid out again only if a note was
//   drawn in it or its rows now fall differently against the bars: when a
//   bar is at most 2,047 rows long, the room holds a whole number of bars,
//   so rows with no notes (long rests) need no layout at all.
// - take() keeps the row time, the next bar row and the write position in
//   locals, which stay in registers though notes are stored through a char
//   pointer (which could otherwise alias them); a note outside the row goes
//   to a spare byte rather than round a branch.
// It writes to the sink itself, not through the output buffer, since it
// keeps the room's lines from one write to the next: the output buffer is
// flushed first, so the order of the output holds.
//
// It keeps the timeline only while it is steady: rows of at least one tick,
// a bar of at least one row, and a first row time that is 0 or more and a
// multiple of the row length. From there the time of the row being built
// only grows, by whole rows, and never past the 32-bit limit, so no event
// needs the timeline's care for wrapping and its bar phase is a count. Tests
// hold it to the timeline and staff_row through the whole converter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "converter/event_scan.hpp"
#include "io/byte_stream.hpp"
#include "io/out_buffer.hpp"

namespace vemra {

class row_window {
  public:
    // Whether the window can keep a timeline with these values.
    static bool fits(std::int16_t row_ticks, std::uint32_t bar_rows, std::int32_t row_time) {
        return row_ticks > 0 && bar_rows > 0 && row_time >= 0 && row_time % row_ticks == 0;
    }

    // Writes rows to `sink`, after what `out` holds, which it flushes. The
    // values must fit. Throws io_failure.
    row_window(out_buffer& out, byte_sink& sink, std::int16_t row_ticks, std::uint32_t bar_rows,
               std::int32_t row_time);
    row_window(const row_window&) = delete;
    row_window& operator=(const row_window&) = delete;

    // Each event in turn: the rows before its time are written, and its note
    // is drawn into the row being built. Throws io_failure.
    void take(const event* events, std::size_t count);

    // Writes out every row before the one being built, so that a failure
    // finds them written. Throws io_failure.
    void settle() { write_to(phase_ == 0 ? row_ - line_size : row_); }

    // Writes out the rows through the one being built (after its bar row, if
    // it opens a bar). Throws io_failure.
    void finish() { write_to(row_ + line_size); }

  private:
    static constexpr std::size_t line_size = 64;  // an output line, CR LF included
    static constexpr std::size_t most_lines = 2048;

    std::uint32_t next_phase(std::uint32_t phase) const {
        return phase + 1 == bar_rows_ ? 0 : phase + 1;
    }
    void start_rows(std::uint64_t count);
    void next_room(std::uint32_t phase);
    void lay_out(std::uint32_t phase);
    void write_to(char* end);

    byte_sink& sink_;
    const std::int64_t row_ticks_;
    const std::int64_t half_row_;
    const std::uint32_t bar_rows_;
    // Lines in the room: a whole number of bars of lines (a bar row and its
    // rows) when a bar has at most 2,047 rows, else 2,048.
    const std::size_t room_lines_;
    std::uint32_t phase_;    // of the row being built: (row time / row ticks) mod bar rows
    std::int64_t row_time_;  // of the row being built
    std::unique_ptr<char[]> room_;
    char* room_end_;
    char* written_;               // the first byte of the room not yet written out
    char* row_;                   // the row being built: 62 columns and CR LF
    std::uint32_t laid_out_for_;  // the phase of the room's first row when it was laid out
    bool touched_ = false;        // notes may have been drawn since
    char spare_ = 0;              // where notes outside the row go
};

}  // namespace vemra
