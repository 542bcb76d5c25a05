// How a score is drawn: its rows, bars and keys as the rows go, and the walk
// along its keys that the writers of its rows share.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/out_buffer.hpp"
#include "staff/bar_plan.hpp"

namespace vemra {

// From row `row` on, notes are spelt in `key`.
struct key_change {
    std::int64_t row = 0;
    std::int16_t key = 0;
};

struct score_plan {
    std::int16_t row_ticks = 96;  // 1 or more: ticks in a row
    // Where row_grid is set, rows are row_whole / row_grid ticks long, a
    // fraction where need be (vemra-midi's rows of 4 x T / D), and row_ticks
    // is that, truncated.
    std::int64_t row_whole = 0;
    std::int64_t row_grid = 0;
    std::int16_t centre_c_octave = 4;
    // The first row written, counting from row 0 at tick 0; notes before it
    // are drawn into it, as the event loop does.
    std::int64_t first_row = 0;
    std::int16_t key = 0;                  // the key from the start
    std::vector<key_change> keys;          // later keys, in row order
    std::vector<bar_change> bars{{0, 4}};  // in row order, the first at row 0
    bool held = false;                     // show held notes with ":"
};

// The key in force along the rows of a score, from its first row on.
class key_cursor {
  public:
    key_cursor(const score_plan& plan, std::int64_t row) : plan_(plan), key_(plan.key) {
        move_to(row);
    }

    std::int16_t key() const { return key_; }

    // The first row after the present one where a key change is planned.
    std::int64_t next_change() const {
        return next_ < plan_.keys.size() ? plan_.keys[next_].row
                                         : std::numeric_limits<std::int64_t>::max();
    }

    // Moves on to row `row`, not before the present one; true where the key
    // in force changes.
    bool move_to(std::int64_t row) {
        const std::int16_t was = key_;
        while (next_ < plan_.keys.size() && plan_.keys[next_].row <= row)
            key_ = plan_.keys[next_++].key;
        return key_ != was;
    }

  private:
    const score_plan& plan_;
    std::int16_t key_;
    std::size_t next_ = 0;  // the first key change after the present row
};

// The "Key is:" line of `key`, as vemra's -K writes it.
inline void write_key_line(out_buffer& out, std::int16_t key) {
    const std::string line = "Key is:" + std::to_string(key) + "\r\n";
    out.put(line.data(), line.size());
}

}  // namespace vemra
