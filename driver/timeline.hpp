// The timeline of rows: which row is being built, when rows are written, and
// which of them open a bar.
#pragma once

#include <cstdint>

#include "io/out_buffer.hpp"
#include "staff/staff_row.hpp"

namespace vemra {

// Thrown where a row length or bar length of 0 is divided by.
struct division_by_zero {};

class timeline {
  public:
    // `row_ticks` is 0 or more; `row_time` the time of the first row.
    timeline(staff_row& row, out_buffer& out, std::int16_t row_ticks, std::int16_t beats_per_bar,
             std::int32_t row_time);

    // The nearest row time, half rounding up (toward zero below 0).
    std::int32_t snap(std::int32_t time);

    // Writes every row before `event_time`, each after its bar row if it
    // opens a bar; the row at or after it becomes the one being built.
    void advance_to(std::int32_t event_time) {
        if (row_time_ >= event_time) return;
        // Most often the event is in the next row.
        if (phase_known_ && row_time_ >= 0 && event_time - row_time_ <= row_ticks_ &&
            row_time_ <= max_time - row_ticks_) {
            if (phase_ == 0) print_bar_row(out_);
            emit_row(row_, out_);
            phase_ = next_phase(phase_, bar_rows_);
            row_time_ += row_ticks_;
            return;
        }
        advance_over(event_time);
    }

    // Writes the row being built, after its bar row if it opens a bar.
    void finish();

  private:
    static constexpr std::int32_t max_time = 0x7fffffff;

    void advance_over(std::int32_t event_time);
    void start_bars();
    void write_rows(std::uint64_t count, bool first_from_cells);
    static std::uint32_t next_phase(std::uint32_t phase, std::uint32_t period) {
        return phase + 1 == period ? 0 : phase + 1;
    }
    std::uint32_t phase_at(std::int32_t time) const;

    staff_row& row_;
    out_buffer& out_;
    std::int32_t row_ticks_;
    std::uint32_t bar_rows_;  // |beats_per_bar|; 0 divides by zero at the first bar test
    std::int32_t row_time_;
    // (row_time_ / row_ticks_) mod bar_rows_, kept as rows go by.
    std::uint32_t phase_ = 0;
    bool phase_known_ = false;
    std::int32_t last_snap_ = 0;  // a multiple of row_ticks_, 0 or more
};

}  // namespace vemra
