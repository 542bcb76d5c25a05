// The fast row writer: rows are built where they are written, in room taken
// from the output buffer ahead of time, and the place in the timeline is
// kept in locals while a run of events is taken.
//
// Why it is fast:
// - The row being built is the next 64 bytes of output: a row starts as one
//   copy of the blank image (its CR LF included), a note is one byte stored
//   there, and writing the row is moving on by 64. Nothing is copied from a
//   row buffer, and nothing is cleared.
// - The room is taken from the output buffer once per 2,000 rows or so, not
//   once a row.
// - take() keeps the row time, the bar phase and the write position in
//   locals, which stay in registers though notes are stored through a char
//   pointer (which could otherwise alias them).
// It keeps the timeline only while it is steady: rows of at least one tick,
// a bar of at least one row, and a first row time that is 0 or more and a
// multiple of the row length. From there the time of the row being built
// only grows, by whole rows, and never past the 32-bit limit, so no event
// needs the timeline's care for wrapping and its bar phase is a count. Tests
// hold it to the timeline and staff_row through the whole converter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "converter/event_scan.hpp"
#include "converter/staff_row.hpp"
#include "io/out_buffer.hpp"

namespace vemra {

class row_window {
  public:
    // Whether the window can keep a timeline with these values.
    static bool fits(std::int16_t row_ticks, std::uint32_t bar_rows, std::int32_t row_time) {
        return row_ticks > 0 && bar_rows > 0 && row_time >= 0 && row_time % row_ticks == 0;
    }

    // The values must fit.
    row_window(out_buffer& out, std::int16_t row_ticks, std::uint32_t bar_rows,
               std::int32_t row_time);
    row_window(const row_window&) = delete;
    row_window& operator=(const row_window&) = delete;

    // Each event in turn: the rows before its time are written, and its note
    // is drawn into the row being built.
    void take(const event* events, std::size_t count);

    // Hands every row written so far to the output buffer; done before
    // anything that may fail, so that a failure finds them there.
    void settle() {
        out_.commit(static_cast<std::size_t>(row_start() - committed_));
        committed_ = row_start();
    }

    // Writes the row being built (after its bar row, if it opens a bar).
    void finish() {
        out_.commit(static_cast<std::size_t>(row_ + row_line_size - committed_));
        committed_ = row_ + row_line_size;
    }

  private:
    // Where the output of the row being built starts: at its bar row, if it
    // opens a bar.
    char* row_start() const { return phase_ == 0 ? row_ - row_line_size : row_; }
    void start_rows(std::int64_t event_time);
    void renew_room();

    out_buffer& out_;
    const std::int64_t row_ticks_;
    const std::int64_t half_row_;
    const std::uint32_t bar_rows_;
    std::uint32_t phase_;    // (row_time_ / row_ticks_) mod bar_rows_: 0 opens a bar
    std::int64_t row_time_;  // of the row being built
    char* committed_;        // the first byte not yet committed to out_
    char* row_;              // the row being built: 62 columns and CR LF
    char* room_end_;
};

}  // namespace vemra
