#include "converter/score_rows.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "converter/note_token.hpp"
#include "converter/spelling.hpp"

namespace vemra {

score_rows::score_rows(out_buffer& out, score_plan plan)
    : out_(out),
      plan_(std::move(plan)),
      bars_(plan_.bars, plan_.first_row),
      start_(plan_.first_row),
      end_(plan_.first_row),
      key_(plan_.key),
      rows_(static_cast<std::size_t>(window_rows)) {
    while (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= start_)
        key_ = plan_.keys[next_key_++].key;
    init_row(spelling_, plan_.centre_c_octave);
    clear_row(spelling_);
    select_spelling(spelling_, key_);
    spell_numbers();
    const std::string line = "Key is:" + std::to_string(key_) + "\r\n";
    out_.put(line.data(), line.size());
    for (row_cells& r : rows_) std::memcpy(r.cells, blank_line, row_width);
    open_window();
}

// A window ends after window_rows rows, or where the key changes.
void score_rows::open_window() {
    end_ = start_ + window_rows;
    if (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row < end_)
        end_ = std::max(start_ + 1, plan_.keys[next_key_].row);
}

// Every note number's column and mark in the key in force, worked out once a
// key, as place_note works them out for each note.
void score_rows::spell_numbers() {
    for (std::size_t number = 0; number < spelt_.size(); ++number) {
        const pitch p = number_pitch(static_cast<std::uint16_t>(number));
        const std::int16_t column = note_column(spelling_, p);
        spelt_[number] = {
            column >= 0 && column < row_width ? static_cast<std::int8_t>(column) : std::int8_t{-1},
            spelling_.spelt_as[p.pitch_class % 12].mark};
    }
}

void score_rows::note(std::int64_t row, std::uint64_t order, std::uint8_t number) {
    const spelt_number how = spelt_[number & 0x7Fu];
    if (how.column < 0) return;
    row_cells& r = rows_[slot_of(row)];
    const auto c = static_cast<std::size_t>(how.column);
    // Only a cell marked in this row has an order to be looked at: most notes
    // meet a blank cell, and the order is only stored.
    if (r.cells[c] != blank_line[c] && order < r.order[c]) return;
    r.order[c] = order;
    r.cells[c] = how.mark;
    r.marked = true;
}

void score_rows::words(std::int64_t row, std::string_view text) {
    rows_[slot_of(row)].words += text;
}

void score_rows::write_rows(std::int64_t end) {
    if (key_line_) {
        const std::string line = "Key is:" + std::to_string(key_) + "\r\n";
        out_.put(line.data(), line.size());
        key_line_ = false;
    }
    for (std::int64_t row = start_; row < end; ++row, bars_.step()) {
        if (bars_.opens_bar()) print_bar_row(out_);
        row_cells& r = rows_[static_cast<std::size_t>(row - start_)];
        std::size_t words_end = r.words.size();
        while (words_end > 0 && r.words[words_end - 1] == ' ') --words_end;
        if (words_end == 0) {
            char* at = out_.reserve(row_line_size);
            std::memcpy(at, r.cells, row_width);
            at[row_width] = '\r';
            at[row_width + 1] = '\n';
            out_.commit(row_line_size);
        } else {
            out_.put(r.cells, row_width);
            out_.put(" ", 1);
            out_.put(r.words.data(), words_end);
            out_.put("\r\n", 2);
        }
        r.words.clear();
        // The orders stay: they are looked at only in cells marked anew.
        if (r.marked) {
            std::memcpy(r.cells, blank_line, row_width);
            r.marked = false;
        }
    }
}

void score_rows::next_window() {
    write_rows(end_);
    start_ = end_;
    if (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= start_) {
        const std::int16_t was = key_;
        while (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= start_)
            key_ = plan_.keys[next_key_++].key;
        if (key_ != was) {
            select_spelling(spelling_, key_);
            spell_numbers();
            key_line_ = true;
        }
    }
    open_window();
}

void score_rows::finish(std::int64_t last) {
    write_rows(std::max(last, start_) + 1);
}

}  // namespace vemra
