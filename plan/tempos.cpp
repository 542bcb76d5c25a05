#include "plan/tempos.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vemra::plan {

std::uint32_t quarter_micros(double quarters_per_minute) {
    return static_cast<std::uint32_t>(std::lround(60e6 / quarters_per_minute));
}

std::vector<margin_text> tempo_marks(std::span<const tempo_change> tempos, std::uint64_t row_ticks,
                                     std::int64_t first_row, std::uint64_t last_tick) {
    std::vector<margin_text> marks;
    std::string in_force;
    for (const tempo_change& t : tempos) {
        if (t.tick > last_tick || t.micros == 0) continue;
        const std::string text =
            "q=" + std::to_string(static_cast<long>(std::lround(60e6 / t.micros)));
        if (text == in_force) continue;
        in_force = text;
        const std::int64_t row =
            std::max(static_cast<std::int64_t>((t.tick + row_ticks / 2) / row_ticks), first_row);
        if (!marks.empty() && marks.back().row == row) {
            marks.back().text = text;
        } else {
            marks.push_back({row, text});
        }
    }
    return marks;
}

}  // namespace vemra::plan
