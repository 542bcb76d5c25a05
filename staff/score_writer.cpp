#include "staff/score_writer.hpp"

#include <utility>

#include "staff/note_token.hpp"
#include "staff/spelling.hpp"

namespace vemra {

namespace {

void write_key_line(out_buffer& out, std::int16_t key) {
    const std::string line = "Key is:" + std::to_string(key) + "\r\n";
    out.put(line.data(), line.size());
}

}  // namespace

score_writer::score_writer(out_buffer& out, score_plan plan)
    : out_(out),
      plan_(std::move(plan)),
      bars_(plan_.bars, plan_.first_row),
      row_index_(plan_.first_row),
      key_(plan_.key) {
    while (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= row_index_)
        key_ = plan_.keys[next_key_++].key;
    init_row(row_, plan_.centre_c_octave);
    clear_row(row_);
    select_spelling(row_, key_);
    write_key_line(out_, key_);
    next_row_from_ = (row_index_ + 1) * plan_.row_ticks - plan_.row_ticks / 2;
}

void score_writer::place(std::uint8_t number) {
    place_pitch(row_, number_pitch(number));
    if (!plan_.held || number >= sounding_.size()) return;
    ++sounding_[number];
    ++sounding_total_;
    since_[number] = row_index_;
}

void score_writer::release(std::int32_t time, std::uint8_t number) {
    take(time);
    if (number >= sounding_.size() || sounding_[number] == 0) return;
    --sounding_[number];
    --sounding_total_;
}

void score_writer::words(std::int32_t time, std::string_view text) {
    take(time);
    words_ += text;
}

void score_writer::advance_to(std::int64_t target) {
    while (row_index_ < target) {
        write_row();
        next_row();
    }
}

// A held note shows in the rows after its own, where its column has no mark.
void score_writer::mark_held() {
    for (std::size_t number = 0; number < sounding_.size(); ++number) {
        if (sounding_[number] == 0 || since_[number] >= row_index_) continue;
        const std::int16_t column =
            note_column(row_, number_pitch(static_cast<std::uint16_t>(number)));
        if (column < 0 || column >= row_width) continue;
        char& cell = row_.cells[column];
        if (cell == ' ' || cell == '|') cell = ':';
    }
}

void score_writer::write_row() {
    if (key_line_) {
        write_key_line(out_, key_);
        key_line_ = false;
    }
    if (bars_.opens_bar()) print_bar_row(out_);
    if (sounding_total_ > 0) mark_held();
    std::size_t end = words_.size();
    while (end > 0 && words_[end - 1] == ' ') --end;
    if (end == 0) {
        emit_row(row_, out_);
    } else {
        out_.put(row_.cells, row_width);
        out_.put(" ", 1);
        out_.put(words_.data(), end);
        out_.put("\r\n", 2);
        clear_row(row_);
    }
    words_.clear();
}

void score_writer::next_row() {
    ++row_index_;
    next_row_from_ += plan_.row_ticks;
    bars_.step();
    if (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= row_index_) {
        const std::int16_t was = key_;
        while (next_key_ < plan_.keys.size() && plan_.keys[next_key_].row <= row_index_)
            key_ = plan_.keys[next_key_++].key;
        if (key_ != was) {
            select_spelling(row_, key_);
            key_line_ = true;
        }
    }
}

}  // namespace vemra
