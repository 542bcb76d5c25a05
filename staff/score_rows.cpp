#include "staff/score_rows.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "staff/note_token.hpp"
#include "staff/spelling.hpp"

namespace vemra {

score_rows::score_rows(out_buffer& out, score_plan plan)
    : out_(out),
      plan_(std::move(plan)),
      bars_(plan_.bars, plan_.first_row),
      start_(plan_.first_row),
      end_(plan_.first_row),
      keys_(plan_, plan_.first_row),
      times_(static_cast<std::size_t>(window_rows) * row_width),
      words_(static_cast<std::size_t>(window_rows)),
      lines_(static_cast<std::size_t>(window_rows) * row_line_size) {
    init_row(spelling_, plan_.centre_c_octave);
    clear_row(spelling_);
    select_spelling(spelling_, keys_.key());
    spell_numbers();
    write_key_line(out_, keys_.key());
    for (std::size_t at = 0; at < lines_.size(); at += row_line_size)
        std::memcpy(lines_.data() + at, blank_line, row_line_size);
    open_window();
}

// A window ends after window_rows rows, or where the key changes. Its lines
// are laid out blank in the output buffer: at most a "Key is:" line and two
// lines a row, within the buffer.
static_assert(2 * score_rows::window_rows * row_line_size + 32 <= out_buffer::capacity);

void score_rows::open_window() {
    end_ = start_ + window_rows;
    if (keys_.next_change() < end_) end_ = std::max(start_ + 1, keys_.next_change());
    const auto slots = static_cast<std::size_t>(end_ - start_);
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
    const std::string key =
        key_line_ ? "Key is:" + std::to_string(keys_.key()) + "\r\n" : std::string();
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

// The window's rows, drawn so far in the output buffer, go to lines_, where
// words can follow them.
void score_rows::move_rows_to_lines() {
    const auto slots = static_cast<std::size_t>(end_ - start_);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        char* const line = lines_.data() + slot * row_line_size;
        std::memcpy(line, row_at_[slot], row_width);
        row_at_[slot] = line;
    }
    laid_out_ = nullptr;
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

void score_rows::note(std::int64_t row, std::uint32_t time, std::uint8_t number) {
    const spelt_number how = spelt_[number & 0x7Fu];
    if (how.column < 0) return;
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

void score_rows::words(std::int64_t row, std::string_view text) {
    if (laid_out_ != nullptr) move_rows_to_lines();
    words_[slot_of(row)] += text;
}

void score_rows::write_rows(std::int64_t end) {
    const auto slots = static_cast<std::size_t>(end - start_);
    if (laid_out_ != nullptr) {
        // The lines up to the end of the last row written.
        out_.commit(static_cast<std::size_t>(row_at_[slots - 1] + row_line_size - laid_out_));
        laid_out_ = nullptr;
        key_line_ = false;
        return;
    }
    if (key_line_) {
        write_key_line(out_, keys_.key());
        key_line_ = false;
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (bar_before_[slot]) print_bar_row(out_);
        write_row_line(out_, row_at_[slot], words_[slot]);
        words_[slot].clear();
    }
}

void score_rows::next_window() {
    write_rows(end_);
    start_ = end_;
    if (keys_.move_to(start_)) {
        select_spelling(spelling_, keys_.key());
        spell_numbers();
        key_line_ = true;
    }
    open_window();
}

void score_rows::finish(std::int64_t last) {
    write_rows(std::max(last, start_) + 1);
}

}  // namespace vemra
