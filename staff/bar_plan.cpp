#include "staff/bar_plan.hpp"

namespace vemra {

std::int64_t bar_start(std::span<const bar_change> changes, std::int64_t bar) {
    const auto first_rows = static_cast<std::int64_t>(changes.front().rows);
    if (bar <= 1) return (bar - 1) * first_rows;
    std::int64_t left = bar - 1;  // whole bars to pass over
    for (std::size_t i = 0;; ++i) {
        const auto from = changes[i].row;
        const auto rows = static_cast<std::int64_t>(changes[i].rows);
        if (i + 1 == changes.size()) return from + left * rows;
        const auto length = changes[i + 1].row - from;
        const std::int64_t bars = (length + rows - 1) / rows;  // the last may be cut short
        if (left < bars) return from + left * rows;
        left -= bars;
    }
}

std::int64_t bar_of(std::span<const bar_change> changes, std::int64_t row) {
    const auto first_rows = static_cast<std::int64_t>(changes.front().rows);
    if (row < 0) return -((-row + first_rows - 1) / first_rows) + 1;
    std::int64_t bar = 1;
    for (std::size_t i = 0;; ++i) {
        const auto from = changes[i].row;
        const auto rows = static_cast<std::int64_t>(changes[i].rows);
        if (i + 1 == changes.size() || row < changes[i + 1].row) return bar + (row - from) / rows;
        bar += (changes[i + 1].row - from + rows - 1) / rows;
    }
}

bar_cursor::bar_cursor(std::span<const bar_change> changes, std::int64_t row)
    : changes_(changes), row_(row) {
    std::size_t at = 0;
    while (at + 1 < changes.size() && changes[at + 1].row <= row) ++at;
    rows_ = changes[at].rows;
    const std::int64_t period = rows_;
    const std::int64_t since = row - changes[at].row;
    phase_ = static_cast<std::uint32_t>(((since % period) + period) % period);
    next_ = at + 1;
}

}  // namespace vemra
