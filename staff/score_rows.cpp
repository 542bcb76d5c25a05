#include "staff/score_rows.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "staff/note_token.hpp"
#include "staff/spelling.hpp"

namespace vemra {

score_rows::score_rows(out_buffer& out, score_plan plan, std::int64_t last)
    : out_(out),
      plan_(std::move(plan)),
      bars_(plan_.bars, plan_.first_row),
      start_(plan_.first_row),
      end_(plan_.first_row),
      last_(last),
      keys_(plan_, plan_.first_row),
      spellings_(plan_, plan_.first_row),
      times_(new std::uint32_t[static_cast<std::size_t>(block_rows) * row_width]),
      margin_(plan_.margin),
      content_(plan_.margin) {
    init_row(spelling_, plan_.centre_c_octave);
    clear_row(spelling_);
    select_spelling(spelling_, keys_.key());
    spell_numbers();
    write_score_opening(out_, plan_, keys_);
}

// A block ends after block_rows rows, where the key changes, or after the
// score's last row. Its lines
// are laid out blank in the output buffer: at most a "Key is:" line and two
// lines a row, within the buffer.
static_assert(2 * score_rows::block_rows * row_line_size + 32 <= out_buffer::capacity);

void score_rows::open_block() {
    end_ = std::min(start_ + block_rows, last_ + 1);
    if (keys_.next_change() < end_) end_ = std::max(start_ + 1, keys_.next_change());
    if (spellings_.next_change() < end_) end_ = std::max(start_ + 1, spellings_.next_change());
    if (plan_.margin.on) end_ = std::min(end_, rest_starts());
    if (plan_.row_cap > 0) end_ = std::min(end_, start_ + plan_.row_cap - rows_written_);
    const auto slots = static_cast<std::size_t>(end_ - start_);
    const std::string key =
        key_line_ ? key_line(keys_.key(), keys_.minor(), plan_.margin.on) : std::string();
    if (plan_.margin.on) {
        lay_out_margins(slots, key);
        return;
    }
    std::size_t bar_rows = 0;
    for (std::size_t slot = 0; slot < slots;) {
        const bool opens = bars_.opens_bar();
        bar_rows += opens;
        const auto run = static_cast<std::size_t>(
            std::min<std::int64_t>(bars_.rows_in_run(), static_cast<std::int64_t>(slots - slot)));
        bars_.advance(static_cast<std::int64_t>(run));
        bar_before_[slot] = opens;
        std::fill_n(bar_before_.begin() + static_cast<std::ptrdiff_t>(slot) + 1, run - 1, false);
        slot += run;
    }
    char* at = out_.reserve(key.size() + (slots + bar_rows) * row_line_size);
    laid_out_ = at;
    std::memcpy(at, key.data(), key.size());
    at += key.size();
    // The lines copied from a local copy, which the compiler keeps in
    // registers: stores through `at` might otherwise change the lines, and
    // each row would read them again.
    std::array<char, row_line_size> blank, bar;
    std::memcpy(blank.data(), blank_line, row_line_size);
    std::memcpy(bar.data(), bar_line, row_line_size);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (bar_before_[slot]) {
            std::memcpy(at, bar.data(), row_line_size);
            at += row_line_size;
        }
        std::memcpy(at, blank.data(), row_line_size);
        row_at_[slot] = at;
        at += row_line_size;
    }
}

// The block's lines with their margins: the margins first, row by row, then
// the lines laid out in the output buffer where they fit, and otherwise the
// rows blank in lines_.
void score_rows::lay_out_margins(std::size_t slots, const std::string& key) {
    margins_.clear();
    std::size_t bar_rows = 0;
    for (std::size_t slot = 0; slot < slots; ++slot, bars_.step()) {
        const std::int64_t row = start_ + static_cast<std::int64_t>(slot);
        margin_at_[2 * slot] = static_cast<std::uint32_t>(margins_.size());
        bar_before_[slot] = bars_.opens_bar();
        if (bar_before_[slot]) {
            ++bar_rows;
            margin_.bar_line(row, margins_);
        }
        margin_at_[2 * slot + 1] = static_cast<std::uint32_t>(margins_.size());
        margin_.row_line(row, bars_.phase(), margins_);
    }
    margin_at_[2 * slots] = static_cast<std::uint32_t>(margins_.size());
    const std::size_t size = key.size() + (slots + bar_rows) * row_line_size + margins_.size();
    if (size > out_buffer::capacity) {
        laid_out_ = nullptr;
        if (lines_.empty()) {
            lines_.resize(static_cast<std::size_t>(block_rows) * row_line_size);
            for (std::size_t at = 0; at < lines_.size(); at += row_line_size)
                std::memcpy(lines_.data() + at, blank_line, row_line_size);
        }
        for (std::size_t slot = 0; slot < slots; ++slot) {
            row_at_[slot] = lines_.data() + slot * row_line_size;
            copy_columns(row_at_[slot], blank_line);
        }
        return;
    }
    char* at = out_.reserve(size);
    laid_out_ = at;
    std::memcpy(at, key.data(), key.size());
    at += key.size();
    auto line = [&](const char* cells, std::size_t from, std::size_t to) {
        char* const start = at;
        copy_columns(at, cells);
        at += row_width;
        std::memcpy(at, margins_.data() + from, to - from);
        at += to - from;
        at[0] = '\r';
        at[1] = '\n';
        at += 2;
        return start;
    };
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (bar_before_[slot]) line(bar_line, margin_at_[2 * slot], margin_at_[2 * slot + 1]);
        row_at_[slot] = line(blank_line, margin_at_[2 * slot + 1], margin_at_[2 * slot + 2]);
    }
}

// After an empty bar drawn: the empty bars that follow, before `free`, as
// one line.
void score_rows::rest(std::int64_t free) {
    if (!empty_bar_ || key_line_ || !bars_.opens_bar()) return;
    const std::int64_t bound =
        std::min({free, keys_.next_change(), content_.next(start_), last_ + 1});
    if (write_long_rest(out_, bars_, start_, bound, margin_, plan_.margin) == 0) return;
    empty_bar_ = false;
    const bool spellings_change = spellings_.move_to(start_);
    if (keys_.move_to(start_)) {
        select_spelling(spelling_, keys_.key());
        key_line_ = true;
        spell_numbers();
    } else if (spellings_change) {
        spell_numbers();
    }
}

// Where a block must end so that the next opens on a long rest: after the
// first empty bar of the block's rows that an empty bar follows (the bar in
// progress counts where the rows written of it are empty; bars longer than a
// block count too).
std::int64_t score_rows::rest_starts() const {
    margin_content content = content_;
    bar_cursor bars = bars_;
    const std::int64_t window = std::min(start_ + block_rows, last_ + 1);
    bool previous = false;  // the bar before is empty
    bool first = true;
    for (std::int64_t row = start_; row < window; first = false) {
        const std::int64_t end = row + bars.rows_in_run();
        bool empty = first ? (bars.opens_bar() || empty_bar_) && !key_line_ : true;
        // A bar that ends past the rows looked at is empty to the next note.
        empty = empty && (end <= window || end <= free_after_) && end <= keys_.next_change() &&
                content.next(row) >= end;
        for (std::int64_t r = row; empty && r < std::min(end, window); ++r)
            empty = !noted_[static_cast<std::size_t>(r - start_)];
        if (previous && empty) return row;
        previous = empty;
        bars.advance(end - row);
        row = end;
    }
    return std::numeric_limits<std::int64_t>::max();
}

// Which bars of the rows written are empty, row by row.
void score_rows::mark_empty_bars(std::size_t slots) {
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const std::int64_t row = start_ + static_cast<std::int64_t>(slot);
        empty_bar_ = !(slot == 0 && key_line_) && !noted_[slot] && content_.plain(row) &&
                     (bar_before_[slot] || empty_bar_);
    }
}

// Every note number's column and mark in the key in force, worked out once a
// key, as place_note works them out for each note.
void score_rows::spell_numbers() {
    if (const std::int8_t* fifths = spellings_.fifths()) {
        // Each pitch class placed once, at C-1 to B-1: an octave up is seven
        // columns on, with the same mark.
        for (std::size_t pc = 0; pc < 12; ++pc) {
            const placement at = place_spelt(spelling_, static_cast<std::uint8_t>(pc), fifths[pc]);
            for (std::size_t number = pc; number < spelt_.size(); number += 12) {
                const int column = at.column + 7 * static_cast<int>(number / 12);
                spelt_[number] = {column >= 0 && column < row_width
                                      ? static_cast<std::int8_t>(column)
                                      : std::int8_t{-1},
                                  at.mark};
            }
        }
        return;
    }
    for (std::size_t number = 0; number < spelt_.size(); ++number) {
        const pitch p = number_pitch(static_cast<std::uint16_t>(number));
        const std::int16_t column = note_column(spelling_, p);
        spelt_[number] = {
            column >= 0 && column < row_width ? static_cast<std::int8_t>(column) : std::int8_t{-1},
            spelling_.spelt_as[p.pitch_class % 12].mark};
    }
}

void score_rows::note(std::int64_t row, std::uint32_t time, std::uint8_t number) {
    const spelt_number how = spelt_[number & 0x7Fu];
    if (how.column < 0 || row < plan_.first_row) return;
    const std::size_t slot = slot_of(row);
    const auto c = static_cast<std::size_t>(how.column);
    char& cell = row_at_[slot][c];
    std::uint32_t& marked_time = times_[slot * row_width + c];
    // Only a cell marked in this row has a time to be looked at: most notes
    // meet a blank cell, and the time is only stored. A note of an earlier
    // time comes from an earlier track.
    if (cell != blank_line[c] && time < marked_time) return;
    marked_time = time;
    cell = how.mark;
}

void score_rows::write_rows(std::int64_t end) {
    const auto slots = static_cast<std::size_t>(end - start_);
    if (plan_.margin.on) mark_empty_bars(slots);
    const bool margin = plan_.margin.on;
    // The margin of slot s's bar row (line 0) or row (line 1).
    auto margin_of = [&](std::size_t s, std::size_t line) {
        return std::string_view(margins_.data() + margin_at_[2 * s + line],
                                margin_at_[2 * s + line + 1] - margin_at_[2 * s + line]);
    };
    if (laid_out_ != nullptr) {
        // The lines up to the end of the last row written.
        const std::size_t last_margin = margin ? margin_of(slots - 1, 1).size() : 0;
        out_.commit(
            static_cast<std::size_t>(row_at_[slots - 1] + row_line_size + last_margin - laid_out_));
        laid_out_ = nullptr;
        key_line_ = false;
        return;
    }
    if (key_line_) {
        write_key_line(out_, plan_, keys_);
        key_line_ = false;
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (bar_before_[slot]) write_margin_line(out_, bar_line, margin_of(slot, 0));
        write_margin_line(out_, row_at_[slot], margin_of(slot, 1));
    }
}

void score_rows::next_block(std::int64_t free) {
    write_rows(end_);
    rows_written_ += end_ - start_;
    start_ = end_;
    // The row cap reached, with rows still to come: the line that says so
    // closes the score.
    if (plan_.row_cap > 0 && rows_written_ == plan_.row_cap && start_ <= last_) {
        write_cut_line(out_, plan_, start_);
        start_ = last_ + 1;
        return;
    }
    const bool key_changes = keys_.move_to(start_);
    if (key_changes) {
        select_spelling(spelling_, keys_.key());
        key_line_ = true;
    }
    if (plan_.margin.on) rest(free);
    if (spellings_.move_to(start_) || key_changes) spell_numbers();
}

void score_rows::finish(std::int64_t last) {
    if (start_ > last) return;  // a long rest closed the score
    write_rows(std::max(last, start_) + 1);
}

}  // namespace vemra
