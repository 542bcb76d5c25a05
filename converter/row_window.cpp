#include "converter/row_window.hpp"

#include <cstring>

#include "text/wrap.hpp"

namespace vemra {

row_window::row_window(out_buffer& out, std::int16_t row_ticks, std::uint32_t bar_rows,
                       std::int32_t row_time)
    : out_(out),
      row_ticks_(row_ticks),
      half_row_(row_ticks / 2),
      bar_rows_(bar_rows),
      phase_(static_cast<std::uint32_t>(row_time / row_ticks) % bar_rows),
      row_time_(row_time) {
    char* const room = out_.reserve(out_buffer::capacity);
    committed_ = row_ = room;
    room_end_ = room + out_buffer::capacity;
    if (phase_ == 0) {
        std::memcpy(row_, bar_line, row_line_size);
        row_ += row_line_size;
    }
    std::memcpy(row_, blank_line, row_line_size);
}

// Kept a function of its own: inlined into the loop around it, its locals
// lose their registers to the loop's.
[[gnu::noinline]] void row_window::take(const event* events, std::size_t count) {
    const std::int64_t ticks = row_ticks_;
    const std::int64_t half = half_row_;
    const std::uint32_t bar_rows = bar_rows_;
    std::int64_t next = row_time_ + ticks;  // the time of the row after the one being built
    std::uint32_t phase = phase_;
    char* row = row_;
    for (std::size_t i = 0; i < count; ++i) {
        const event e = events[i];
        // The event's time snapped to the grid is at most the row being
        // built while the sum is below `next`; it is the next row while the
        // sum is below `next` + ticks.
        const std::int64_t sum = wrap32(std::int64_t{e.time} + half);
        if (sum >= next) {
            // Room for a bar row and a row after the row being built.
            if (sum < next + ticks && room_end_ - row >= 3 * std::ptrdiff_t{row_line_size}) {
                row += row_line_size;
                phase = phase + 1 == bar_rows ? 0 : phase + 1;
                if (phase == 0) {
                    std::memcpy(row, bar_line, row_line_size);
                    row += row_line_size;
                }
                std::memcpy(row, blank_line, row_line_size);
                next += ticks;
            } else {
                row_time_ = next - ticks;
                phase_ = phase;
                row_ = row;
                start_rows(sum - sum % ticks);
                next = row_time_ + ticks;
                phase = phase_;
                row = row_;
            }
        }
        if (e.note.column >= 0 && e.note.column < row_width) row[e.note.column] = e.note.mark;
    }
    row_time_ = next - ticks;
    phase_ = phase;
    row_ = row;
}

// Writes the row being built and blank rows after it, up to `event_time`.
void row_window::start_rows(std::int64_t event_time) {
    const std::int64_t ticks = row_ticks_;
    std::uint32_t phase = phase_;
    char* row = row_;
    for (std::int64_t time = row_time_; time < event_time; time += ticks) {
        if (room_end_ - row < 3 * std::ptrdiff_t{row_line_size}) {
            row_ = row;
            phase_ = phase;
            renew_room();
            row = row_;
        }
        row += row_line_size;
        phase = phase + 1 == bar_rows_ ? 0 : phase + 1;
        if (phase == 0) {
            std::memcpy(row, bar_line, row_line_size);
            row += row_line_size;
        }
        std::memcpy(row, blank_line, row_line_size);
    }
    row_time_ = event_time;
    phase_ = phase;
    row_ = row;
}

// Commits the rows written, and moves the row being built (with its bar
// row) to the start of new room.
void row_window::renew_room() {
    settle();
    char kept[2 * row_line_size];
    const auto size = static_cast<std::size_t>(row_ + row_line_size - committed_);
    std::memcpy(kept, committed_, size);
    char* const room = out_.reserve(out_buffer::capacity);
    std::memcpy(room, kept, size);
    row_ = room + size - row_line_size;
    committed_ = room;
    room_end_ = room + out_buffer::capacity;
}

}  // namespace vemra
