// The timeline of rows: which row is being built, when rows are written, and
// which of them open a bar.
#pragma once

#include <cstdint>

#include "io/out_buffer.hpp"
#include "staff/staff_row.hpp"
#include "text/wrap.hpp"

namespace vemra {

// Thrown where a row length or bar length of 0 is divided by.
struct division_by_zero {};

class timeline {
  public:
    // `row_ticks` is 0 or more; `row_time` the time of the first row.
    timeline(staff_row& row, out_buffer& out, std::int16_t row_ticks, std::int16_t beats_per_bar,
             std::int32_t row_time);

    // The nearest row time, half rounding up (toward zero below 0).
    std::int32_t snap(std::int32_t time) const;

    // Writes every row before `event_time`, each after its bar row if it
    // opens a bar; the row at or after it becomes the one being built.
    void advance_to(std::int32_t event_time) {
        if (row_time_ < event_time) advance_over(event_time);
    }

    // An event's time: snap(time), then advance_to it. Most events fall in
    // the row being built or the next, which is settled without a division.
    void take(std::int32_t time) {
        if (steady_) {
            // Halfway points between rows: below `next` an event snaps to at
            // most the row being built; below `next` + row_ticks_, to the next.
            const std::int64_t sum = wrap32(std::int64_t{time} + row_ticks_ / 2);
            const std::int64_t next = std::int64_t{row_time_} + row_ticks_;
            if (sum < next) return;
            if (sum < next + row_ticks_) {
                if (phase_ == 0) print_bar_row(out_);
                emit_row(row_, out_);
                phase_ = next_phase(phase_, bar_rows_);
                row_time_ += row_ticks_;
                return;
            }
        }
        advance_to(snap(time));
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
    // The phase is known and row_time_ is a multiple of row_ticks_, 0 or
    // more: then take() needs no division.
    bool steady_ = false;
};

}  // namespace vemra
