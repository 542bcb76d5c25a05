// Where bars open when their length changes along the score: the bar
// lengths from the rows where they take effect, the row at which a numbered
// bar opens, and a cursor that says row by row which rows open a bar.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace vemra {

// From row `row` on, bars are `rows` rows long (row 0 is the first row of the
// song).
struct bar_change {
    std::int64_t row = 0;
    std::uint32_t rows = 4;
};

// The row at which bar `bar` opens, counting bars from 1 at row 0, as drawn:
// a bar cut short by a change counts as one. Bars before the first (0 and
// below) are as long as the first.
std::int64_t bar_start(std::span<const bar_change> changes, std::int64_t bar);

// The bar that row `row` lies in, counted as bar_start counts them: bar 1
// opens at row 0.
std::int64_t bar_of(std::span<const bar_change> changes, std::int64_t row);

// Walks the rows one by one and says which of them open a bar.
class bar_cursor {
  public:
    // Starts at row `row` (negative rows lie before the song and belong to
    // bars as long as the first). `changes` in row order, the first at
    // row 0; it must outlive the cursor.
    bar_cursor(std::span<const bar_change> changes, std::int64_t row);

    bool opens_bar() const { return phase_ == 0; }

    // Rows since the current bar opened: 0 on a row that opens one.
    std::uint32_t phase() const { return phase_; }

    // Moves to the next row.
    void step() {
        ++row_;
        if (next_ < changes_.size() && changes_[next_].row == row_) {
            rows_ = changes_[next_].rows;
            phase_ = 0;
            ++next_;
        } else {
            phase_ = phase_ + 1 == rows_ ? 0 : phase_ + 1;
        }
    }

    // The rows from the current one to the next that opens a bar (1 or
    // more): the current row and those after it that open none.
    std::int64_t rows_in_run() const {
        std::int64_t rows = rows_ - phase_;
        if (next_ < changes_.size() && changes_[next_].row > row_)
            rows = std::min(rows, changes_[next_].row - row_);
        return rows;
    }

    // Moves on `rows` rows, at most rows_in_run(): as many steps.
    void advance(std::int64_t rows) {
        if (rows < rows_in_run()) {
            row_ += rows;
            phase_ += static_cast<std::uint32_t>(rows);
            return;
        }
        row_ += rows - 1;
        phase_ += static_cast<std::uint32_t>(rows - 1);
        step();
    }

    // From a row that opens a bar: how many whole bars of the length in
    // force lie within `rows` rows and before the next change.
    std::int64_t whole_bars(std::int64_t rows) const {
        std::int64_t bars = rows / rows_;
        if (next_ < changes_.size() && changes_[next_].row > row_)
            bars = std::min(bars, (changes_[next_].row - row_) / rows_);
        return bars;
    }
    // Moves on `bars` whole bars, at most whole_bars() of them, from a row
    // that opens one: as many runs of rows.
    void pass_bars(std::int64_t bars) {
        if (bars <= 0) return;
        row_ += bars * rows_ - 1;
        phase_ = rows_ - 1;
        step();
    }

  private:
    std::span<const bar_change> changes_;
    std::size_t next_ = 0;     // the first change after the current row
    std::int64_t row_ = 0;     // the current row
    std::uint32_t rows_ = 4;   // the bar length in force
    std::uint32_t phase_ = 0;  // rows since the current bar opened
};

}  // namespace vemra
