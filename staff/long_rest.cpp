#include "staff/long_rest.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "staff/staff_row.hpp"

namespace vemra {

const char rest_cells[row_width + 1] =
    "                    "
    "~ ~ ~ ~ ~   ~ ~ ~ ~ ~"
    "                     ";

void write_rest_line(out_buffer& out, std::int64_t bars, const score_margin& margin,
                     const std::string& named) {
    std::string text = " ";
    const std::string count = std::to_string(bars);
    const auto width = static_cast<std::size_t>(std::max(margin.number_width, 1));
    if (count.size() < width) text.append(width - count.size(), ' ');
    text += count;
    text += bars == 1 ? " bar rest" : " bars rest";
    text += named;
    write_margin_line(out, rest_cells, text);
}

namespace {

// The first entry of `list` at or after `row`, or none.
template <typename T>
std::int64_t first_from(const std::vector<T>& list, std::int64_t row) {
    const auto at = std::lower_bound(list.begin(), list.end(), row,
                                     [](const T& entry, std::int64_t r) { return entry.row < r; });
    return at == list.end() ? std::numeric_limits<std::int64_t>::max() : at->row;
}

}  // namespace

std::int64_t margin_content::find(std::int64_t row) const {
    std::int64_t next = std::min({first_from(m_.meters, row), first_from(m_.tempos, row),
                                  first_from(m_.texts, row), first_from(m_.bar_signs, row)});
    if (m_.drum_lane) next = std::min(next, first_from(m_.drums, row));
    return next;
}

std::int64_t write_long_rest(out_buffer& out, bar_cursor& bars, std::int64_t& row,
                             std::int64_t bound, margin_cursor& numbers,
                             const score_margin& margin) {
    std::int64_t count = 0;
    for (;;) {
        const std::int64_t run = bars.rows_in_run();
        if (row > bound - run) break;
        // Whole bars of one length at once: a rest of a million bars is
        // passed in a step.
        const std::int64_t whole = bars.opens_bar() ? bars.whole_bars(bound - row) : 0;
        if (whole > 1) {
            bars.pass_bars(whole);
            row += whole * run;
            count += whole;
            continue;
        }
        bars.advance(run);
        row += run;
        ++count;
    }
    if (count == 0) return 0;
    write_rest_line(out, count, margin, numbers.rest_bars(count));
    numbers.pass_bars(count);
    return count;
}

}  // namespace vemra
