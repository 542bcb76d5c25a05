// A run of bars with nothing in them, drawn as a musician writes a long
// rest: the first bar of the run as it is, then one line that says how many
// bars of rest follow, and the bar numbers go on after it. One rule for
// both writers of a score with a margin (score_writer, score_rows): a bar
// is empty when no note starts or sounds in it (held notes count where they
// are shown), no "Key is:" line stands in it, and its margin holds nothing
// but its bar number and beat marks: a meter, a tempo, a marker or words, a
// drum struck or a bar line's sign keep a bar drawn, as they keep a
// musician's long rest apart. A score without a margin keeps every row.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "io/out_buffer.hpp"
#include "staff/bar_plan.hpp"
#include "staff/score_margin.hpp"

namespace vemra {

// The 62 cells of the line that stands for the bars of a long rest: the
// staff's lines broken.
extern const char rest_cells[];

// Writes the line for `bars` bars of rest (1 or more): the rest's cells,
// then the count where the bar numbers stand ("  35 bars rest"), then
// `named` (which bars they are, where every row names its bar), CR LF.
void write_rest_line(out_buffer& out, std::int64_t bars, const score_margin& margin,
                     const std::string& named = {});

// Says which rows of a score's margin hold more than a bar number and beat
// marks. Rows are asked about in order, never an earlier one than before.
class margin_content {
  public:
    // The margin must outlive this.
    explicit margin_content(const score_margin& margin) : m_(margin) {}

    // The first row at or after `row` whose margin holds more.
    std::int64_t next(std::int64_t row) {
        if (row > next_) next_ = find(row);
        return next_;
    }

    bool plain(std::int64_t row) { return next(row) != row; }

  private:
    std::int64_t find(std::int64_t row) const;

    const score_margin& m_;
    std::int64_t next_ = std::numeric_limits<std::int64_t>::min();
};

// The long rest from `row`, which opens a bar (`bars` there): the whole
// bars that end at or before `bound`, written as one line with `margin`'s
// lanes, their numbers passed by `numbers`. Moves `bars` and `row` past them
// and returns how many they are; with none, writes and moves nothing.
std::int64_t write_long_rest(out_buffer& out, bar_cursor& bars, std::int64_t& row,
                             std::int64_t bound, margin_cursor& numbers,
                             const score_margin& margin);

}  // namespace vemra
