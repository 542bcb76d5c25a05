#include "midi/event_line_pass.hpp"

#include <algorithm>
#include <limits>

#include "midi/event_line_writer.hpp"
#include "midi/event_lines.hpp"
#include "midi/event_merge.hpp"
#include "midi/song_scan.hpp"
#include "midi/track_decoder.hpp"

namespace vemra::midi {

namespace {

// A note kept for its window: the tick less the window's start, and the
// number drawn.
struct kept_note {
    std::uint32_t offset;
    std::uint32_t number;
};

// Windows of a few thousand notes keep the counts and records in cache.
constexpr std::size_t most_notes = 16384;
constexpr std::size_t fewest_notes = 2048;
// Window widths stay below this, so offsets fit in 32 bits and the counts
// stay a small multiple of the notes.
constexpr std::uint64_t widest_window = std::uint64_t{1} << 20;

struct track_state {
    track_decoder decoder;
    track_event pending;
    bool live;
};

}  // namespace

track_damage write_event_lines(out_buffer& out, std::span<const std::uint8_t> file,
                               const smf_layout& layout, std::span<const std::size_t> tracks,
                               const note_choice& choice, line_counts& counts) {
    std::vector<track_state> states;
    states.reserve(tracks.size());
    for (const std::size_t track : tracks) {
        states.push_back({track_decoder(file, layout.tracks[track]), {}, false});
        states.back().live = states.back().decoder.next(states.back().pending);
    }
    event_line_writer writer(out);
    std::vector<kept_note> gathered;
    std::vector<kept_note> sorted;
    std::vector<std::uint32_t> bucket;
    std::uint64_t window = 256;
    for (;;) {
        std::uint64_t start = std::numeric_limits<std::uint64_t>::max();
        for (const track_state& state : states)
            if (state.live) start = std::min(start, state.pending.tick);
        if (start == std::numeric_limits<std::uint64_t>::max()) break;
        // Ticks add up from 28-bit deltas, so they stay far below the 64-bit limit.
        const std::uint64_t end = start + window;
        gathered.clear();
        std::size_t events = 0;
        for (std::size_t s = 0; s < states.size(); ++s) {
            track_state& state = states[s];
            track_event& e = state.pending;
            while (state.live && e.tick < end) {
                ++events;
                if (e.kind == track_event::note_on) {
                    std::uint8_t number = 0;
                    const note_verdict verdict = choose_note(choice, e, tracks[s], number);
                    if (verdict == note_verdict::moved_out) ++counts.moved_out;
                    if (verdict == note_verdict::drawn) {
                        if (e.tick > last_tick) ++counts.past_range;
                        gathered.push_back({static_cast<std::uint32_t>(e.tick - start), number});
                    }
                }
                state.live = state.decoder.next(e);
            }
        }
        // A stable sort on the offset, then the lines in that order: by
        // counting where the offsets span few values for the notes there
        // are, else (a sparse window) by comparing.
        std::uint32_t span = 0;
        for (const kept_note& note : gathered) span = std::max(span, note.offset + 1);
        if (sorted.size() < gathered.size()) sorted.resize(gathered.size());
        if (span <= 8 * gathered.size() + 4096) {
            bucket.assign(std::size_t{span} + 1, 0);
            for (const kept_note& note : gathered) ++bucket[note.offset + 1];
            for (std::size_t i = 1; i < bucket.size(); ++i) bucket[i] += bucket[i - 1];
            for (const kept_note& note : gathered) sorted[bucket[note.offset]++] = note;
        } else {
            std::copy(gathered.begin(), gathered.end(), sorted.begin());
            std::stable_sort(
                sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(gathered.size()),
                [](const kept_note& x, const kept_note& y) { return x.offset < y.offset; });
        }
        for (std::size_t i = 0; i < gathered.size(); ++i)
            writer.write(start + sorted[i].offset, sorted[i].number);
        if (events > most_notes && window > 1) window /= 2;
        if (events < fewest_notes && window < widest_window) window *= 2;
    }
    track_damage damage;
    for (std::size_t s = 0; s < states.size(); ++s)
        if (states[s].decoder.damage()) damage.emplace_back(tracks[s], *states[s].decoder.damage());
    return damage;
}

track_damage write_event_lines_plain(out_buffer& out, std::span<const std::uint8_t> file,
                                     const smf_layout& layout, std::span<const std::size_t> tracks,
                                     const note_choice& choice, line_counts& counts) {
    event_merge merge(file, layout, tracks);
    track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        if (e.kind != track_event::note_on) continue;
        std::uint8_t number = 0;
        const note_verdict verdict = choose_note(choice, e, tracks[slot], number);
        if (verdict == note_verdict::moved_out) ++counts.moved_out;
        if (verdict != note_verdict::drawn) continue;
        if (e.tick > last_tick) ++counts.past_range;
        write_event_line(out, e.tick, number);
    }
    return merge.damage();
}

}  // namespace vemra::midi
