#include "midi/note_windows.hpp"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace vemra::midi {

namespace {

bool earlier(std::uint32_t x, std::uint32_t y) {
    return x >> 8 < y >> 8;
}

// Puts records that are in order by runs of offsets, each run in file
// order, in time order, stably.
void settle_runs(std::uint32_t* records, std::size_t size) {
    if (size == 0) return;
    // An insertion sort, while it takes not many more moves than there are
    // records; where many notes bunch in one run, a merge sort finishes.
    // Both are stable, so what the first leaves is still in file order
    // among equal offsets, and the second may take it from there.
    std::size_t moves_left = 8 * size + 1024;
    // The largest offset so far, which an insertion leaves where it was.
    std::uint32_t last = records[0] >> 8;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint32_t x = records[i];
        const std::uint32_t key = x >> 8;
        if (last <= key) {
            last = key;
            continue;
        }
        std::size_t j = i;
        do {
            if (moves_left-- == 0) {
                records[j] = x;  // moved only past larger offsets, as a stable sort may
                std::stable_sort(records, records + size, earlier);
                return;
            }
            records[j] = records[j - 1];
            --j;
        } while (j > 0 && records[j - 1] >> 8 > key);
        records[j] = x;
    }
}

}  // namespace

arranged_window window_notes::arrange() {
    const std::uint32_t span = span_;
    if (other_.size() < records_.size()) other_.resize(records_.size());
    std::uint32_t* const from = records_.data();
    std::uint32_t* const to = other_.data();
    arranged_window window{from, size_, start_, start_ + span > last_tick};
    if (size_ == 0) return window;
    if (span <= 8 * size_ + digit_values) {
        // One counting pass, of every offset where there are at most eight
        // a note. Where there are more, the counts are of runs of 2^coarse
        // offsets, four to eight a note, and an insertion sort then puts
        // each run in order: the running sum over more counts would cost
        // more than the few notes a run holds. The counts are kept that
        // fine because a run of several notes from several tracks is out of
        // order about as often as not, and the insertion sort's test of
        // each note is then mispredicted: fewer, larger runs cost more in
        // those than they save in the sum.
        unsigned coarse = 0;
        while (((span - 1) >> coarse) + 1 > 8 * size_ + 256) ++coarse;
        pass(from, to, 8 + coarse, ((span - 1) >> coarse) + 1);
        if (coarse != 0) settle_runs(to, size_);
        window.records = to;
        return window;
    }
    if (size_ < 512) {
        // Few notes over a wide window: comparing costs less than the
        // counts' passes.
        std::stable_sort(from, from + size_, earlier);
        return window;
    }
    // Offsets are below 2^20 (the widest window), so two digits hold them.
    pass(from, to, 8, digit_values);
    pass(to, from, 8 + digit_bits, ((span - 1) >> digit_bits) + 1);
    return window;
}

void write_window(event_line_writer& writer, line_counts& counts, const arranged_window& window) {
    const std::uint32_t* const sorted = window.records;
    const std::uint64_t start = window.start;
    const auto lines = [&](auto past) {
        writer.write_lines(window.size, [&](std::size_t i, std::uint64_t& tick, unsigned& note) {
            note = sorted[i] & 0xFFu;
            tick = start + (sorted[i] >> 8);
            if (note >= left_out) {
                if (note == moved_out) ++counts.moved_out;
                return false;
            }
            if (past && tick > last_tick) ++counts.past_range;
            return true;
        });
    };
    // Only a window that reaches past vemra's time range needs each tick
    // looked at.
    if (window.past) {
        lines(std::true_type{});
    } else {
        lines(std::false_type{});
    }
}

window_walk::window_walk(std::span<const std::uint8_t> file, const smf_layout& layout,
                         std::span<const std::size_t> tracks, const note_choice& choice)
    : tracks_(tracks), drawn_(choice, tracks) {
    states_.reserve(tracks.size());
    window_notes first;
    first.start(0);
    for (const std::size_t track : tracks) {
        states_.push_back({track_decoder(file, layout.tracks[track]), &drawn_[states_.size()], {}});
        first.gather(states_.back(), 0);  // finds the first event
    }
}

bool window_walk::next(window_notes& notes) {
    std::uint64_t start = std::numeric_limits<std::uint64_t>::max();
    for (const track_state& state : states_)
        if (state.live) start = std::min(start, state.next_tick);
    if (start == std::numeric_limits<std::uint64_t>::max()) return false;
    // Ticks add up from 28-bit deltas, so they stay far below the 64-bit limit.
    const std::uint64_t end = start + window_;
    notes.start(start);
    for (track_state& state : states_) notes.gather(state, end);
    if (notes.size() > most_notes && window_ > 1) window_ /= 2;
    if (notes.size() < fewest_notes && window_ < widest_window) window_ *= 2;
    return true;
}

track_damage window_walk::damage() const {
    track_damage damage;
    for (std::size_t s = 0; s < states_.size(); ++s)
        if (states_[s].decoder.damage())
            damage.emplace_back(tracks_[s], *states_[s].decoder.damage());
    return damage;
}

}  // namespace vemra::midi
