#include "midi/windowed_drawing.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "midi/song_scan.hpp"
#include "plan/row_divider.hpp"
#include "staff/score_rows.hpp"

namespace vemra::midi {

namespace {

// The notes held in the rows of a score, from the notes and their ends in
// time order: a note sounds from its own row through the rows before the
// row of its end, as score_writer counts them, each end ending one of the
// sounding notes of its number, if there is one.
class held_notes {
  public:
    // A note (or with kept_notes::release_bit, its end) at row `row`, no
    // earlier than the one before; the rows before `row` are marked first.
    void take(score_rows& rows, std::int64_t row, std::uint8_t number) {
        if (row > marked_) mark(rows, row);
        const std::uint8_t n = number & 0x7Fu;
        if ((number & kept_notes::release_bit) == 0) {
            if (sounding_[n]++ == 0) numbers_.push_back(n);
        } else if (sounding_[n] > 0 && --sounding_[n] == 0) {
            numbers_.erase(std::find(numbers_.begin(), numbers_.end(), n));
        }
    }
    // Marks the rows from the last marked up to before `end` with the notes
    // that sound.
    void mark(score_rows& rows, std::int64_t end) {
        if (!numbers_.empty())
            for (std::int64_t row = marked_; row < end; ++row)
                for (const std::uint8_t n : numbers_) rows.hold(row, n);
        marked_ = end;
    }
    void start_at(std::int64_t row) { marked_ = row; }

  private:
    std::array<std::uint32_t, 128> sounding_{};
    std::vector<std::uint8_t> numbers_;  // those that sound
    std::int64_t marked_ = 0;            // the first row not yet marked
};

}  // namespace

void draw_kept_score(out_buffer& out, kept_notes& kept, std::size_t tracks, score_plan plan,
                     std::span<const syllable> words, const song_facts& facts) {
    const bool held = plan.held;
    const std::int64_t ticks = plan.row_ticks;
    const std::int64_t half = ticks / 2;
    // The nearest row of a tick, a half rounding up, by a multiplication
    // (plan/row_divider.hpp): ticks drawn are at most last_tick, so the sum
    // is below 2^32.
    const row_divider rows_of(static_cast<std::uint32_t>(ticks));
    auto row_of = [&](std::uint64_t tick) {
        return static_cast<std::int64_t>(
            rows_of.divide(static_cast<std::uint32_t>(tick + static_cast<std::uint64_t>(half))));
    };
    // The last row of the score: that of the last note (or end) or the last
    // words.
    std::int64_t last = plan.first_row;
    if (!kept.empty()) last = std::max(last, row_of(kept.last()));
    std::size_t words_drawn = 0;
    while (words_drawn < words.size() && words[words_drawn].tick <= last_tick) ++words_drawn;
    if (words_drawn > 0) last = std::max(last, row_of(words[words_drawn - 1].tick));

    std::vector<kept_notes::reader> readers;
    readers.reserve(tracks);
    for (std::size_t slot = 0; slot < tracks; ++slot) readers.push_back(kept.notes(slot));
    // With held notes: the window's notes and ends, track by track, then
    // in time order (ticks, then tracks, then each track's order).
    struct timed {
        std::uint64_t tick;
        std::uint8_t number;
    };
    std::vector<timed> in_window;
    held_notes sounding;
    sounding.start_at(plan.first_row);

    std::int64_t start = plan.first_row;
    score_rows rows(out, std::move(plan));
    std::size_t next_word = 0;
    for (;;) {
        const std::int64_t end = rows.window_end();
        // The ticks whose rows are before `end`, and that are drawn.
        const std::int64_t below = end * ticks - half;
        const std::uint64_t limit =
            below <= 0 ? 0 : std::min(static_cast<std::uint64_t>(below), last_tick + 1);
        for (std::size_t slot = 0; slot < tracks; ++slot) {
            if (held) {
                readers[slot].take(limit, [&](std::uint64_t tick, std::uint8_t number) {
                    if ((number & kept_notes::release_bit) == 0)
                        rows.note(row_of(tick), static_cast<std::uint32_t>(tick), number);
                    in_window.push_back({tick, number});
                });
            } else if (facts.drawing[slot]) {
                readers[slot].take(limit, [&](std::uint64_t tick, std::uint8_t number) {
                    rows.note(row_of(tick), static_cast<std::uint32_t>(tick), number);
                });
            }
        }
        for (; next_word < words_drawn && row_of(words[next_word].tick) < end; ++next_word)
            rows.words(row_of(words[next_word].tick), words[next_word].text);
        if (held) {
            std::stable_sort(in_window.begin(), in_window.end(),
                             [](const timed& x, const timed& y) { return x.tick < y.tick; });
            for (const timed& t : in_window)
                sounding.take(rows, std::max(start, row_of(t.tick)), t.number);
            sounding.mark(rows, end);
            in_window.clear();
        }
        if (last < end) break;
        rows.next_window();
        start = end;
    }
    rows.finish(last);
}

}  // namespace vemra::midi
