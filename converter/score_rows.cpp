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
      lines_(static_cast<std::size_t>(window_rows) * row_line_size),
      times_(static_cast<std::size_t>(window_rows) * row_width),
      words_(static_cast<std::size_t>(window_rows)) {
    while (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= start_)
        key_ = plan_.keys[next_key_++].key;
    init_row(spelling_, plan_.centre_c_octave);
    clear_row(spelling_);
    select_spelling(spelling_, key_);
    spell_numbers();
    const std::string line = "Key is:" + std::to_string(key_) + "\r\n";
    out_.put(line.data(), line.size());
    for (std::size_t at = 0; at < lines_.size(); at += row_line_size)
        std::memcpy(lines_.data() + at, blank_line, row_line_size);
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

void score_rows::note(std::int64_t row, std::uint32_t time, std::uint8_t number) {
    const spelt_number how = spelt_[number & 0x7Fu];
    if (how.column < 0) return;
    const std::size_t slot = slot_of(row);
    const auto c = static_cast<std::size_t>(how.column);
    char& cell = lines_[slot * row_line_size + c];
    std::uint32_t& marked_time = times_[slot * row_width + c];
    // Only a cell marked in this row has a time to be looked at: most notes
    // meet a blank cell, and the time is only stored. A note of an earlier
    // time comes from an earlier track.
    if (cell != blank_line[c] && time < marked_time) return;
    marked_time = time;
    cell = how.mark;
}

void score_rows::words(std::int64_t row, std::string_view text) {
    words_[slot_of(row)] += text;
    any_words_ = true;
}

void score_rows::write_rows(std::int64_t end) {
    if (key_line_) {
        const std::string line = "Key is:" + std::to_string(key_) + "\r\n";
        out_.put(line.data(), line.size());
        key_line_ = false;
    }
    const auto slots = static_cast<std::size_t>(end - start_);
    // A run of rows up to the next bar row goes out with one copy, unless
    // some of its rows have words.
    for (std::size_t slot = 0; slot < slots;) {
        if (bars_.opens_bar()) print_bar_row(out_);
        const auto run = static_cast<std::size_t>(
            std::min<std::int64_t>(bars_.rows_in_run(), static_cast<std::int64_t>(slots - slot)));
        bars_.advance(static_cast<std::int64_t>(run));
        if (!any_words_) {
            out_.put(lines_.data() + slot * row_line_size, run * row_line_size);
            slot += run;
            continue;
        }
        for (const std::size_t after = slot + run; slot < after; ++slot) {
            const std::string& text = words_[slot];
            std::size_t words_end = text.size();
            while (words_end > 0 && text[words_end - 1] == ' ') --words_end;
            if (words_end == 0) {
                out_.put(lines_.data() + slot * row_line_size, row_line_size);
                continue;
            }
            out_.put(lines_.data() + slot * row_line_size, row_width);
            out_.put(" ", 1);
            out_.put(text.data(), words_end);
            out_.put("\r\n", 2);
        }
    }
    // Most rows have notes: every row written is made blank again, with
    // no test. The times stay: they are looked at only in cells marked anew.
    for (std::size_t slot = 0; slot < slots; ++slot)
        std::memcpy(lines_.data() + slot * row_line_size, blank_line, row_width);
    if (any_words_) {
        for (std::string& text : words_) text.clear();
        any_words_ = false;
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
