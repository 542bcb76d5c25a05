#include "staff/score_writer.hpp"

#include <utility>

#include "staff/note_token.hpp"
#include "staff/spelling.hpp"

namespace vemra {

score_writer::score_writer(out_buffer& out, score_plan plan)
    : out_(out),
      plan_(std::move(plan)),
      bars_(plan_.bars, plan_.first_row),
      row_index_(plan_.first_row),
      keys_(plan_, plan_.first_row),
      spellings_(plan_, plan_.first_row),
      margin_(plan_.margin),
      content_(plan_.margin),
      colours_(plan_.voices) {
    voices_.fill(no_voice);
    init_row(row_, plan_.centre_c_octave);
    clear_row(row_);
    select_spelling(row_, keys_.key());
    write_score_opening(out_, plan_, keys_);
    if (colours_.on()) {
        const std::string legend = colours_.legend(plan_.voices);
        out_.put(legend.data(), legend.size());
    }
    length_ = row_span::of(plan_);
    first_from_ = length_.first_tick(row_index_);
    next_row_from_ = length_.first_tick(row_index_ + 1);
    later_row_from_ = length_.first_tick(row_index_ + 2);
}

void score_writer::sound_before(std::uint8_t number, std::int8_t fifths) {
    if (!plan_.held || number >= sounding_.size()) return;
    ++sounding_[number];
    ++sounding_total_;
    since_[number] = row_index_ - 1;
    held_fifths_[number] = spelt(number, fifths);
}

std::int16_t score_writer::column_of(std::uint8_t number, std::int8_t fifths) const {
    if (fifths != unspelt) return place_spelt(row_, number, fifths).column;
    return note_column(row_, number_pitch(number));
}

void score_writer::place(std::uint8_t number, std::int8_t fifths) {
    fifths = spelt(number, fifths);
    if (fifths == unspelt) {
        place_pitch(row_, number_pitch(number));
    } else {
        const placement at = place_spelt(row_, number, fifths);
        if (at.column >= 0 && at.column < row_width) row_.cells[at.column] = at.mark;
    }
    noted_ = true;
    if (!plan_.held || number >= sounding_.size()) return;
    ++sounding_[number];
    ++sounding_total_;
    since_[number] = row_index_;
    held_fifths_[number] = fifths;
}

// The cell the note was placed in takes its voice.
void score_writer::colour(std::uint8_t number, std::int8_t fifths, std::uint16_t voice) {
    const std::int16_t column = column_of(number, spelt(number, fifths));
    if (column >= 0 && column < row_width) voices_[static_cast<std::size_t>(column)] = voice;
}

void score_writer::release(std::int32_t time, std::uint8_t number) {
    // The end of a note not sounding, or sounding to the end of the music,
    // moves nothing on: the rows up to it are written with the next note,
    // which says where a long rest ends.
    if (number >= sounding_.size() || sounding_[number] == 0 ||
        length_.row_of(time) > plan_.held_row)
        return;
    take(time);
    // A note that ends after the score's last row sounds to its end.
    if (time >= next_row_from_) return;
    --sounding_[number];
    --sounding_total_;
}

void score_writer::advance_to(std::int64_t target, std::int64_t free) {
    while (row_index_ < target && row_index_ <= plan_.last_row) {
        write_row();
        next_row();
        if (empty_bar_ && bars_.opens_bar()) rest(free);
    }
}

// After an empty bar drawn: the empty bars that follow, before `free`, as
// one line.
void score_writer::rest(std::int64_t free) {
    if (key_line_ || sounding_total_ > 0 || row_index_ > plan_.last_row) return;
    const std::int64_t bound =
        std::min({free, keys_.next_change(), content_.next(row_index_), plan_.last_row + 1});
    if (write_long_rest(out_, bars_, row_index_, bound, margin_, plan_.margin) == 0) return;
    next_row_from_ = length_.first_tick(row_index_ + 1);
    later_row_from_ = length_.first_tick(row_index_ + 2);
    empty_bar_ = false;
    spellings_.move_to(row_index_);
    if (keys_.move_to(row_index_)) {
        select_spelling(row_, keys_.key());
        key_line_ = true;
    }
}

// A held note shows in the rows after its own, where its column has no mark.
void score_writer::mark_held() {
    for (std::size_t number = 0; number < sounding_.size(); ++number) {
        if (sounding_[number] == 0 || since_[number] >= row_index_) continue;
        const std::int16_t column =
            column_of(static_cast<std::uint8_t>(number), held_fifths_[number]);
        if (column < 0 || column >= row_width) continue;
        char& cell = row_.cells[column];
        if (cell == ' ' || cell == '|') cell = ':';
    }
}

// The row cap reached: the line that says so, and no row after it.
void score_writer::cut() {
    write_cut_line(out_, plan_, row_index_);
    plan_.last_row = row_index_ - 1;
    next_row_from_ = later_row_from_ = std::numeric_limits<std::int64_t>::max();
}

void score_writer::write_row() {
    if (row_index_ > plan_.last_row) return;
    // Past the end of the music, no note is held.
    if (row_index_ > plan_.held_row && sounding_total_ > 0) {
        sounding_.fill(0);
        sounding_total_ = 0;
    }
    if (plan_.row_cap > 0 && rows_written_++ == plan_.row_cap) return cut();
    if (plan_.margin.on) {
        const bool empty = !key_line_ && !noted_ && sounding_total_ == 0 &&
                           content_.plain(row_index_) && (bars_.opens_bar() || empty_bar_);
        empty_bar_ = empty;
        noted_ = false;
    }
    if (key_line_) {
        write_key_line(out_, plan_, keys_);
        key_line_ = false;
    }
    if (sounding_total_ > 0) mark_held();
    if (!plan_.margin.on) {
        if (bars_.opens_bar()) print_bar_row(out_);
        emit_row(row_, out_);
        return;
    }
    if (bars_.opens_bar()) {
        margin_text_.clear();
        margin_.bar_line(row_index_, margin_text_);
        write_margin_line(out_, bar_line, margin_text_);
    }
    margin_text_.clear();
    margin_.row_line(row_index_, bars_.phase(), margin_text_);
    if (colours_.on()) {
        painted_.clear();
        colours_.paint(row_.cells, voices_.data(), painted_);
        voices_.fill(no_voice);
        painted_ += margin_text_;
        painted_ += "\r\n";
        out_.put(painted_.data(), painted_.size());
    } else {
        write_margin_line(out_, row_.cells, margin_text_);
    }
    clear_row(row_);
}

void score_writer::next_row() {
    ++row_index_;
    next_row_from_ = later_row_from_;
    later_row_from_ = length_.first_tick(row_index_ + 2);
    bars_.step();
    spellings_.move_to(row_index_);
    if (keys_.move_to(row_index_)) {
        select_spelling(row_, keys_.key());
        key_line_ = true;
    }
}

}  // namespace vemra
