#include "midi/windowed_drawing.hpp"

#include "converter/score_rows.hpp"
#include "midi/row_divider.hpp"
#include "midi/song_scan.hpp"
#include "midi/track_decoder.hpp"

namespace vemra::midi {

namespace {

// A track's next note to draw, and its row, snapped by a multiplication
// (midi/row_divider.hpp).
class track_notes {
  public:
    track_notes(std::span<const std::uint8_t> file, track_chunk chunk, std::size_t track,
                const note_choice& choice, const tick_scale& scale, std::int64_t row_ticks)
        : decoder_(file, chunk),
          track_(track),
          choice_(choice),
          scale_(scale),
          ticks_(row_ticks),
          rows_(static_cast<std::uint32_t>(row_ticks)) {
        advance();
    }

    bool live() const { return live_; }
    std::int64_t row() const { return row_; }
    std::uint64_t tick() const { return tick_; }
    std::uint8_t number() const { return number_; }
    const track_decoder& decoder() const { return decoder_; }

    void advance() {
        track_event e;
        while (decoder_.next(e)) {
            if (e.kind != track_event::note_on) continue;
            if (choose_note(choice_, e, track_, number_) != note_verdict::drawn) continue;
            tick_ = scale_(e.tick);
            if (tick_ > last_tick) break;  // and so are all after it
            // The nearest row, a half rounding up; tick_ + ticks_ / 2 is
            // below 2^32.
            row_ = static_cast<std::int64_t>(rows_.divide(
                static_cast<std::uint32_t>(tick_ + static_cast<std::uint64_t>(ticks_ / 2))));
            live_ = true;
            return;
        }
        // What is left is read for its damage only.
        while (decoder_.next(e)) {
        }
        live_ = false;
    }

  private:
    track_decoder decoder_;
    std::size_t track_;
    const note_choice& choice_;
    const tick_scale& scale_;
    std::int64_t ticks_;
    row_divider rows_;
    std::int64_t row_ = 0;
    std::uint64_t tick_ = 0;
    std::uint8_t number_ = 0;
    bool live_ = false;
};

}  // namespace

std::vector<std::pair<std::size_t, problem>> draw_score_by_windows(
    out_buffer& out, std::span<const std::uint8_t> file, const smf_layout& layout,
    std::span<const std::size_t> tracks, const note_choice& choice, const tick_scale& scale,
    score_plan plan, std::span<const syllable> words) {
    const std::int64_t ticks = plan.row_ticks;
    const std::int64_t first_row = plan.first_row;
    score_rows rows(out, std::move(plan));
    std::vector<track_notes> notes;
    notes.reserve(tracks.size());
    for (const std::size_t t : tracks)
        notes.emplace_back(file, layout.tracks[t], t, choice, scale, ticks);
    std::size_t next_word = 0;
    auto word_row = [&](std::size_t w) {
        return (static_cast<std::int64_t>(words[w].tick) + ticks / 2) / ticks;
    };
    auto words_left = [&] {
        return next_word < words.size() && words[next_word].tick <= last_tick;
    };
    std::int64_t last = first_row;
    for (;;) {
        const std::int64_t end = rows.window_end();
        bool more = false;
        for (std::size_t slot = 0; slot < notes.size(); ++slot) {
            track_notes& n = notes[slot];
            // Later in time order: a later tick, or the same tick in a later track.
            for (; n.live() && n.row() < end; n.advance()) {
                rows.note(n.row(), (n.tick() << 16) | slot, n.number());
                last = std::max(last, n.row());
            }
            more = more || n.live();
        }
        for (; words_left() && word_row(next_word) < end; ++next_word) {
            rows.words(word_row(next_word), words[next_word].text);
            last = std::max(last, word_row(next_word));
        }
        if (!more && !words_left()) break;
        rows.next_window();
    }
    rows.finish(last);
    std::vector<std::pair<std::size_t, problem>> damage;
    for (std::size_t slot = 0; slot < notes.size(); ++slot)
        if (notes[slot].decoder().damage())
            damage.emplace_back(tracks[slot], *notes[slot].decoder().damage());
    return damage;
}

}  // namespace vemra::midi
