// The time signatures over a song: which one holds for most of it, and how
// many rows each bar is long from the row where a signature takes effect.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vemra::midi {

struct time_signature {
    std::uint64_t tick = 0;
    std::uint32_t numerator = 4;
    std::uint32_t denominator = 4;  // the note value of a beat: 4 for quarters, 8 for eighths
};

// Until a song's first time signature it is in 4/4.
inline constexpr time_signature default_signature{};

// The signature in effect over the most ticks of [0, song_end), counting the
// 4/4 before the first one; `signatures` in time order. Of equal stretches the
// earliest wins.
time_signature main_signature(std::span<const time_signature> signatures, std::uint64_t song_end);

// Whether a bar of `signature` is a whole number of rows at `grid` rows per
// whole note.
bool whole_bar(const time_signature& signature, std::uint32_t grid);

// Rows in a bar of `signature` at `grid` rows per whole note: numerator x grid
// / denominator, to the nearest row where that is no whole number, and at
// least 1.
std::uint32_t bar_rows(const time_signature& signature, std::uint32_t grid);

// From row `row` on, bars are `rows` rows long (row 0 is the first row of the
// song).
struct bar_change {
    std::uint64_t row = 0;
    std::uint32_t rows = 4;
};

// The bar lengths over the song, in row order, the first at row 0: each
// signature takes effect at the row its tick falls in (the nearest, a half
// rounding up, as notes do) and opens a bar there. Of several signatures in one
// row the last holds.
std::vector<bar_change> bar_changes(std::span<const time_signature> signatures, std::uint32_t grid,
                                    std::uint32_t row_ticks);

// The row at which bar `bar` opens, counting bars from 1 at row 0, as drawn:
// a bar cut short by a change counts as one. Bars before the first (0 and
// below) are as long as the first.
std::int64_t bar_start(std::span<const bar_change> changes, std::int64_t bar);

// Walks the rows one by one and says which of them open a bar.
class bar_cursor {
  public:
    // Starts at row `row` (negative rows lie before the song and belong to
    // bars as long as the first). `changes` as bar_changes gives them, not
    // empty; it must outlive the cursor.
    bar_cursor(std::span<const bar_change> changes, std::int64_t row);

    bool opens_bar() const { return phase_ == 0; }

    // Moves to the next row.
    void step() {
        ++row_;
        if (next_ < changes_.size() && static_cast<std::int64_t>(changes_[next_].row) == row_) {
            rows_ = changes_[next_].rows;
            phase_ = 0;
            ++next_;
        } else {
            phase_ = phase_ + 1 == rows_ ? 0 : phase_ + 1;
        }
    }

  private:
    std::span<const bar_change> changes_;
    std::size_t next_ = 0;     // the first change after the current row
    std::int64_t row_ = 0;     // the current row
    std::uint32_t rows_ = 4;   // the bar length in force
    std::uint32_t phase_ = 0;  // rows since the current bar opened
};

}  // namespace vemra::midi
