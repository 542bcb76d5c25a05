// For --textconv: what the drawing of a note rounds away, as words at its
// row, so that any edit of a note changes a line of the score. A note whose
// tick is not its row's shows it ("E4@485", the tick as the file writes it);
// one that ends other than the song's usual way before a row's tick (most
// end a few ticks early), its end ("E4~965"); one struck at another velocity
// than the song's usual one, its velocity ("E4v80"). The usual ways are said
// once above the score. A tempo that the margin's "q=" rounds, or that lies
// off its row's tick, shows itself exactly ("tempo 500001@485"). One rule for every reader: each
// hands over its drawn notes one at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plan/lyrics.hpp"
#include "plan/tempos.hpp"
#include "staff/row_span.hpp"

namespace vemra::plan {

// A drawn note, at the file's ticks and at the score's.
struct exact_note {
    std::uint64_t file_tick = 0;
    std::uint64_t tick = 0;
    std::uint8_t number = 0;
    std::uint8_t velocity = 0;  // 1 to 127; 0 where the file gives none
    bool ends = false;          // whether the file ends it: at file_end, the score's end
    std::uint64_t file_end = 0;
    std::uint64_t end = 0;
};

class tick_marks {
  public:
    // Rows of `rows`, at the score's `division` ticks a quarter note for a
    // file of `file_division`.
    tick_marks(const row_span& rows, std::uint32_t division, std::uint32_t file_division);

    void note(const exact_note& n) { notes_.push_back(n); }
    // Notes drawn, as note() takes them, all at once.
    void take_notes(std::vector<exact_note> notes) {
        if (notes_.empty()) {
            notes_ = std::move(notes);
        } else {
            notes_.insert(notes_.end(), notes.begin(), notes.end());
        }
    }

    // A tempo of `micros` a quarter note set at the score's `tick`.
    void tempo(std::uint64_t tick, std::uint32_t micros);

    // An event that the score draws nowhere else (a program change), as
    // `text`, at the file's tick `file_tick`, the score's `tick`; its tick
    // beside it where that is not its row's ("program 41 Violin@485").
    void event(std::uint64_t file_tick, std::uint64_t tick, const std::string& text);

    // The velocity most notes are struck at (the lowest of the most
    // common); none where no note gives one.
    std::optional<std::uint8_t> usual_velocity() const;

    // The whole file ticks before a row's tick that notes most often end
    // (the least of the most common); none where no note is ended.
    std::optional<std::uint64_t> usual_gap() const;

    // The lines said above the score of the usual velocity and end, with their
    // line ends; empty where there is neither.
    std::string usual_lines() const;

    // `words` with the marks among them, in time order (at one tick, the
    // words first).
    std::vector<syllable> merged_with(const std::vector<syllable>& words) const;

  private:
    bool on_row(std::uint64_t file_tick) const { return file_tick * parts_ % step_ == offset_; }
    // How far before the next row's tick `file_tick` lies, in 1 / parts_
    // file ticks (0 on a row's tick).
    std::uint64_t gap(std::uint64_t file_tick) const {
        return (step_ + offset_ - file_tick * parts_ % step_) % step_;
    }

    std::uint64_t parts_;
    std::uint64_t step_;
    std::uint64_t offset_;  // where the rows start, as file_tick x parts_ mod step_
    row_span rows_;
    std::vector<exact_note> notes_;
    std::vector<syllable> tempos_;
};

}  // namespace vemra::plan
