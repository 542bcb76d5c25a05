// The fast row writer: rows written in place in a large page of output
// lines laid out ahead of time, bar rows and blank rows where they fall, and
// the place in the timeline kept in locals while a run of events is taken.
//
// Why it is fast:
// - The page (the room) holds some 2,000 output lines, already laid out
//   as the bar rows and blank rows that come next. Moving on to the next row
//   is moving a pointer by one line, or two past a bar row; a note is one
//   byte stored into the row. Nothing is copied or cleared a row at a time.
// - The room is written out whole, and laid out again only if a note was
//   drawn in it or its rows now fall differently against the bars: when a
//   bar is at most 2,047 rows long, the room holds a whole number of bars,
//   so rows with no notes (long rests) need no layout at all.
// - take() keeps the row time, the write position and a limit (the next bar
//   row or the room's end, whichever comes first) in locals, which stay in
//   registers though notes are stored through a char pointer (which could
//   otherwise alias them). Moving on a row is one compare with the limit;
//   the bar row and the room's end are looked at only there.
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
#include "staff/staff_row.hpp"
#include "text/wrap.hpp"

namespace vemra {

class row_page {
  public:
    // Whether the page can keep a timeline with these values.
    static bool fits(std::int16_t row_ticks, std::uint32_t bar_rows, std::int32_t row_time) {
        return row_ticks > 0 && bar_rows > 0 && row_time >= 0 && row_time % row_ticks == 0;
    }

    // Writes rows to `sink`, after what `out` holds, which it flushes. The
    // values must fit. Throws io_failure.
    row_page(out_buffer& out, byte_sink& sink, std::int16_t row_ticks, std::uint32_t bar_rows,
             std::int32_t row_time);
    row_page(const row_page&) = delete;
    row_page& operator=(const row_page&) = delete;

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
    // The place in the timeline while take() draws, kept in its locals: the
    // fields are values, never the page's, so they stay in registers
    // though notes are stored through a char pointer, which could otherwise
    // alias them.
    struct pen {
        char* row;           // the row being built: 62 columns and CR LF
        char* limit;         // the next bar row or the room's end, whichever comes first
        std::int64_t next;   // the time of the row after the one being built
        std::int64_t ticks;  // a row's
        std::int64_t half;   // half a row's ticks
        // Looked at only where the row reaches the limit.
        char* bar;             // the next bar row
        char* room_end;        // the room's end
        std::size_t bar_size;  // a bar's lines, its bar row included
    };
    pen open_pen() {
        touched_ = true;
        return pen_here();
    }
    void close_pen(const pen& p) {
        row_time_ = p.next - p.ticks;
        phase_ = phase_at(p.row, p.bar);
        row_ = p.row;
    }

    // One event drawn with the pen: the rows before its time are written,
    // and its note is drawn into the row being built. Throws io_failure.
    [[gnu::always_inline]] void draw(pen& p, std::int32_t time, placement note) {
        // The event's time snapped to the grid is at most the row being
        // built while the sum is below `next`; it is the next row while the
        // sum is below `next` + ticks.
        const std::int64_t sum = wrap32(std::int64_t{time} + p.half);
        if (sum >= p.next) {
            // Every line from the row to the limit is a row, so the next
            // line is the next row unless it is the limit.
            char* const next_row = p.row + line_size;
            if (sum < p.next + p.ticks && next_row != p.limit) [[likely]] {
                p.row = next_row;
                p.next += p.ticks;
            } else if (sum < p.next + p.ticks && next_row == p.bar &&
                       next_row + line_size < p.room_end) {
                // Past a bar row, with room after it.
                p.row = next_row + line_size;
                p.next += p.ticks;
                p.bar += p.bar_size;
                p.limit = p.bar < p.room_end ? p.bar : p.room_end;
            } else {
                p = jump(p, sum);
            }
        }
        const auto column = static_cast<std::uint16_t>(note.column);
        if (column < row_width) p.row[column] = note.mark;
    }

    static constexpr std::size_t line_size = 64;  // an output line, CR LF included
    static constexpr std::size_t most_lines = 2048;

    std::uint32_t next_phase(std::uint32_t phase) const {
        return phase + 1 == bar_rows_ ? 0 : phase + 1;
    }
    // Where the next bar row lies from the row at `at`, of `phase`, and back.
    char* bar_after(char* at, std::uint32_t phase) const {
        return at + std::size_t{bar_rows_ - phase} * line_size;
    }
    std::uint32_t phase_at(const char* at, const char* bar_at) const {
        return bar_rows_ -
               static_cast<std::uint32_t>(static_cast<std::size_t>(bar_at - at) / line_size);
    }
    pen pen_here() {
        char* const bar = bar_after(row_, phase_);
        return {row_,
                bar < room_end_ ? bar : room_end_,
                row_time_ + row_ticks_,
                row_ticks_,
                half_row_,
                bar,
                room_end_,
                (std::size_t{bar_rows_} + 1) * line_size};
    }
    // The pen moved on to the row of `sum` (the event's time plus half a
    // row), past the room's end or more than a row on.
    [[gnu::noinline]] pen jump(pen p, std::int64_t sum);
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
};

}  // namespace vemra
