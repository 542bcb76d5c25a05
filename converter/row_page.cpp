#include "converter/row_page.hpp"

#include <algorithm>
#include <cstring>

#include "staff/staff_row.hpp"
#include "text/wrap.hpp"

namespace vemra {

namespace {

std::size_t lines_in_room(std::uint32_t bar_rows) {
    const std::size_t bar_lines = std::size_t{bar_rows} + 1;
    return bar_lines < 2048 ? 2048 / bar_lines * bar_lines : 2048;
}

}  // namespace

row_page::row_page(out_buffer& out, byte_sink& sink, std::int16_t row_ticks, std::uint32_t bar_rows,
                   std::int32_t row_time)
    : sink_(sink),
      row_ticks_(row_ticks),
      half_row_(row_ticks / 2),
      bar_rows_(bar_rows),
      room_lines_(lines_in_room(bar_rows)),
      phase_(static_cast<std::uint32_t>(row_time / row_ticks) % bar_rows),
      row_time_(row_time),
      room_(std::make_unique<char[]>(room_lines_ * line_size)) {
    static_assert(row_line_size == line_size);
    out.flush();
    room_end_ = room_.get() + room_lines_ * line_size;
    lay_out(phase_);
    written_ = room_.get();
    row_ = room_.get() + (phase_ == 0 ? line_size : 0);
}

// Kept a function of its own: inlined into the loop around it, its locals
// lose their registers to the loop's.
[[gnu::noinline]] void row_page::take(const event* events, std::size_t count) {
    if (count == 0) return;
    pen p = open_pen();
    // A pointer to the end rather than a count: one register fewer.
    for (const event* const end = events + count; events != end; ++events) {
        const event e = *events;
        draw(p, e.time, e.note);
    }
    close_pen(p);
}

row_page::pen row_page::jump(pen p, std::int64_t sum) {
    close_pen(p);
    start_rows(static_cast<std::uint64_t>((sum - row_time_) / row_ticks_));
    touched_ = true;
    return pen_here();
}

// Moves on `count` rows (1 or more) from the row being built, room by room.
void row_page::start_rows(std::uint64_t count) {
    row_time_ += static_cast<std::int64_t>(count) * row_ticks_;
    while (count > 0) {
        // The lines that `rows` rows take after the row being built: theirs,
        // and a bar row before each that opens a bar.
        const std::uint32_t phase = phase_;
        const auto lines_for = [&](std::uint64_t rows) {
            return rows + (phase + rows) / bar_rows_;
        };
        const auto lines_left = static_cast<std::uint64_t>(room_end_ - row_) / line_size - 1;
        // The most rows that fit in the room.
        std::uint64_t low = 0;
        std::uint64_t high = std::min(count, lines_left);
        while (low < high) {
            const std::uint64_t middle = (low + high + 1) / 2;
            if (lines_for(middle) <= lines_left) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        if (low == 0) {
            next_room(next_phase(phase));
            --count;
            continue;
        }
        row_ += lines_for(low) * line_size;
        phase_ = static_cast<std::uint32_t>((phase + low) % bar_rows_);
        count -= low;
    }
}

// Writes out the room through the row being built, and makes the room's
// first row the next one, of `phase`.
void row_page::next_room(std::uint32_t phase) {
    write_to(row_ + line_size);
    if (touched_ || phase != laid_out_for_) lay_out(phase);
    written_ = room_.get();
    row_ = room_.get() + (phase == 0 ? line_size : 0);
    phase_ = phase;
}

// Lays out the room's lines as blank rows from a row of `phase`, with a bar
// row before each that opens a bar: one bar's worth of lines, then copies
// of them, when the room holds a whole number of bars.
void row_page::lay_out(std::uint32_t phase) {
    char* const room = room_.get();
    const std::size_t bar_lines = std::size_t{bar_rows_} + 1;
    const std::size_t first_lines = std::min(bar_lines, room_lines_);
    laid_out_for_ = phase;
    touched_ = false;
    for (std::size_t line = 0; line < first_lines; phase = next_phase(phase)) {
        if (phase == 0) {
            std::memcpy(room + line++ * line_size, bar_line, line_size);
            if (line == first_lines) break;
        }
        std::memcpy(room + line++ * line_size, blank_line, line_size);
    }
    for (std::size_t done = first_lines; done < room_lines_;) {
        const std::size_t lines = std::min(done, room_lines_ - done);
        std::memcpy(room + done * line_size, room, lines * line_size);
        done += lines;
    }
}

void row_page::write_to(char* end) {
    if (end > written_) {
        if (const int error = sink_.write(written_, static_cast<std::size_t>(end - written_));
            error != 0) {
            throw io_failure{io_failure::writing, error};
        }
    }
    written_ = end;
}

}  // namespace vemra
