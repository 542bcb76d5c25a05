#include "converter/timeline.hpp"

#include <cstdlib>

namespace vemra {

timeline::timeline(staff_row& row, out_buffer& out, std::int16_t row_ticks,
                   std::int16_t beats_per_bar, std::int32_t row_time)
    : row_(row),
      out_(out),
      row_ticks_(row_ticks),
      bar_rows_(static_cast<std::uint32_t>(std::abs(static_cast<int>(beats_per_bar)))),
      row_time_(row_time) {}

std::int32_t timeline::snap(std::int32_t time) const {
    if (row_ticks_ == 0) throw division_by_zero{};
    const std::int32_t sum = wrap32(std::int64_t{time} + row_ticks_ / 2);
    return sum - sum % row_ticks_;
}

// The bar test counts rows: a row opens a bar when row_time / row_ticks,
// truncated, is a multiple of beats_per_bar (of either sign).
std::uint32_t timeline::phase_at(std::int32_t time) const {
    const std::int64_t row_index = time / row_ticks_;
    const std::int64_t period = bar_rows_;
    return static_cast<std::uint32_t>(((row_index % period) + period) % period);
}

void timeline::start_bars() {
    if (phase_known_) return;
    if (row_ticks_ == 0 || bar_rows_ == 0) throw division_by_zero{};
    phase_ = phase_at(row_time_);
    phase_known_ = true;
}

void timeline::write_rows(std::uint64_t count, bool first_from_cells) {
    std::uint32_t phase = phase_;
    if (first_from_cells) {
        if (phase == 0) print_bar_row(out_);
        emit_row(row_, out_);
        phase = next_phase(phase, bar_rows_);
        --count;
    }
    for (; count > 0; --count) {
        if (phase == 0) print_bar_row(out_);
        emit_blank_row(out_);
        phase = next_phase(phase, bar_rows_);
    }
    phase_ = phase;
}

void timeline::advance_over(std::int32_t event_time) {
    start_bars();
    bool first = true;
    // Rows go by in stretches over which row_time / row_ticks grows by one a
    // row: all below zero, or all from zero up without passing the 32-bit
    // limit. Where a step crosses zero or wraps, the phase is worked out anew.
    while (row_time_ < event_time) {
        const std::int64_t start = row_time_;
        std::int64_t last = std::int64_t{event_time} - 1;
        if (start < 0 && last > 0) last = 0;
        const auto span = static_cast<std::uint32_t>(last - start);
        const auto ticks = static_cast<std::uint32_t>(row_ticks_);
        const std::uint64_t count = (span < ticks ? 0 : span / ticks) + 1;
        write_rows(count, first);
        first = false;
        const std::int64_t last_row = start + static_cast<std::int64_t>(count - 1) * row_ticks_;
        const std::int64_t next = last_row + row_ticks_;
        row_time_ = wrap32(next);
        const bool linear = next <= 0 || (last_row >= 0 && next <= max_time);
        if (!linear) phase_ = phase_at(row_time_);
    }
    steady_ = row_time_ >= 0 && row_time_ % row_ticks_ == 0;
}

void timeline::finish() {
    start_bars();
    if (phase_ == 0) print_bar_row(out_);
    emit_row(row_, out_);
}

}  // namespace vemra
