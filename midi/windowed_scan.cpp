#include "midi/windowed_scan.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "midi/drawn_notes.hpp"
#include "midi/note_reader.hpp"

namespace vemra::midi {

namespace {

constexpr std::uint64_t window_ticks = 1 << 16;

// A signature, key or text with the place that orders it as the merge does.
template <typename T>
struct placed {
    std::uint64_t tick;
    std::size_t slot;
    T what;
};

template <typename T>
void sort_into(std::vector<placed<T>>& found, std::vector<T>& to) {
    std::stable_sort(found.begin(), found.end(), [](const placed<T>& a, const placed<T>& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.slot < b.slot);
    });
    to.clear();
    for (const placed<T>& p : found) to.push_back(p.what);
}

}  // namespace

song_facts scan_song_by_windows(std::span<const std::uint8_t> file, const smf_layout& layout,
                                std::span<const std::size_t> tracks, const note_choice& choice,
                                const tick_scale& scale, std::uint32_t spacing_division,
                                bool texts) {
    song_facts facts(spacing_division);
    facts.drawing.assign(tracks.size(), 0);
    std::vector<note_reader> readers;
    const drawn_notes_by_track drawn(choice, tracks);
    std::vector<std::uint64_t> next;  // by slot: the tick no event left is before
    readers.reserve(tracks.size());
    for (const std::size_t t : tracks) {
        readers.emplace_back(file, layout.tracks[t], texts ? midi::texts : no_extras, scale);
        next.push_back(readers.back().read_until(
            0, [](std::uint64_t, std::uint8_t, std::uint8_t) {},
            [](const track_event&, std::uint64_t) {}));
    }
    std::vector<placed<time_signature>> signatures;
    std::vector<placed<key_signature>> keys;
    std::vector<placed<text_event>> words;
    std::array<std::uint64_t, window_ticks / 64> onsets{};
    // Notes by number, folded into pitch classes at the end.
    std::array<std::uint64_t, 128> numbers{};

    for (;;) {
        std::uint64_t first = note_reader::done;
        for (const std::uint64_t n : next) first = std::min(first, n);
        if (first == note_reader::done) break;
        const std::uint64_t from = first - first % window_ticks;
        const std::uint64_t to = from + window_ticks;
        // The words of `onsets` that may hold a bit: [low, high).
        std::size_t low = onsets.size(), high = 0;
        for (std::size_t s = 0; s < readers.size(); ++s) {
            if (next[s] >= to) continue;
            const drawn_notes& table = drawn[s];
            // No onset of the track is before its next event; its last onset
            // is kept as it goes, its notes counted by number (and added up
            // at the end).
            low = std::min(low, static_cast<std::size_t>((next[s] - from) / 64));
            constexpr std::uint64_t none = UINT64_MAX;
            std::uint64_t last = none;
            std::uint64_t moved_out = 0, past_range = 0;
            auto note = [&](std::uint64_t tick, std::uint8_t channel, std::uint8_t key) {
                const std::uint8_t number = table(channel, key);
                if (number >= drawn_notes::left_out) {
                    moved_out += number == drawn_notes::moved_out;
                    return;
                }
                if (tick > last_tick) {
                    ++past_range;
                    return;
                }
                const std::uint64_t bit = tick - from;
                onsets[bit / 64] |= std::uint64_t{1} << (bit % 64);
                ++numbers[number];
                last = tick;
            };
            auto other = [&](const track_event& e, std::uint64_t tick) {
                switch (e.kind) {
                    case track_event::time_signature:
                        // A numerator of 0 or a denominator beyond 1/128 is no time signature.
                        if (e.a > 0 && e.b <= 7)
                            signatures.push_back({tick, s, {tick, e.a, 1u << e.b}});
                        break;
                    case track_event::key_signature:
                        if (const auto key = read_key(e.a)) keys.push_back({tick, s, {tick, *key}});
                        break;
                    case track_event::lyric:
                    case track_event::text:
                        words.push_back({tick,
                                         s,
                                         {tick, tracks[s], e.kind == track_event::lyric,
                                          std::string_view(reinterpret_cast<const char*>(
                                                               file.data() + e.text_at),
                                                           e.text_size)}});
                        break;
                    case track_event::note_on:
                    case track_event::note_off:
                        break;
                }
            };
            next[s] = readers[s].read_until(to, note, other);
            if (last != none) {
                high = std::max(high, static_cast<std::size_t>((last - from) / 64 + 1));
                facts.end = std::max(facts.end, last);
                facts.drawing[s] = 1;
            }
            facts.moved_out += moved_out;
            facts.past_range += past_range;
        }
        if (low < high)
            facts.spacing.add_marked(from + 64 * low,
                                     std::span<std::uint64_t>(onsets).subspan(low, high - low));
    }
    for (std::size_t number = 0; number < numbers.size(); ++number) {
        facts.pitches[number % 12] += numbers[number];
        facts.notes += numbers[number];
    }
    sort_into(signatures, facts.signatures);
    sort_into(keys, facts.keys);
    sort_into(words, facts.texts);
    for (std::size_t s = 0; s < readers.size(); ++s)
        if (readers[s].damage()) facts.damage.emplace_back(tracks[s], *readers[s].damage());
    return facts;
}

}  // namespace vemra::midi
