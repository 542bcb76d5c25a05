#include "midi/windowed_scan.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "midi/drawn_notes.hpp"
#include "midi/note_reader.hpp"

namespace vemra::midi {

namespace {

template <typename T>
void sort_into(std::vector<scan_placed<T>>& found, std::vector<T>& to) {
    std::stable_sort(found.begin(), found.end(),
                     [](const scan_placed<T>& a, const scan_placed<T>& b) {
                         return a.tick < b.tick || (a.tick == b.tick && a.slot < b.slot);
                     });
    to.clear();
    for (const scan_placed<T>& p : found) to.push_back(p.what);
}

}  // namespace

window_scanner::window_scanner(std::span<const std::uint8_t> file, const smf_layout& layout,
                               std::span<const std::size_t> tracks, const note_choice& choice,
                               const tick_scale& scale, bool texts)
    : file_(file), tracks_(tracks), drawn_(choice, tracks), drawing_(tracks.size(), 0) {
    readers_.reserve(tracks.size());
    for (const std::size_t t : tracks) {
        readers_.emplace_back(file, layout.tracks[t], texts ? midi::texts : no_extras, scale);
        next_.push_back(readers_.back().read_until(
            0, [](std::uint64_t, std::uint8_t, std::uint8_t) {},
            [](const track_event&, std::uint64_t) {}));
    }
}

bool window_scanner::next(std::uint64_t& from_tick, std::span<std::uint64_t>& words) {
    for (;;) {
        std::uint64_t first = note_reader::done;
        for (const std::uint64_t n : next_) first = std::min(first, n);
        if (first == note_reader::done) return false;
        const std::uint64_t from = first - first % window_ticks;
        const std::uint64_t to = from + window_ticks;
        // The words of `onsets_` that may hold a bit: [low, high).
        std::size_t low = onsets_.size(), high = 0;
        for (std::size_t s = 0; s < readers_.size(); ++s) {
            if (next_[s] >= to) continue;
            const drawn_notes& table = drawn_[s];
            // No onset of the track is before its next event; its last onset
            // is kept as it goes, its notes counted by number (and added up
            // at the end).
            low = std::min(low, static_cast<std::size_t>((next_[s] - from) / 64));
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
                onsets_[bit / 64] |= std::uint64_t{1} << (bit % 64);
                ++numbers_[number];
                last = tick;
            };
            auto other = [&](const track_event& e, std::uint64_t tick) {
                switch (e.kind) {
                    case track_event::time_signature:
                        // A numerator of 0 or a denominator beyond 1/128 is no time signature.
                        if (e.a > 0 && e.b <= 7)
                            signatures_.push_back({tick, s, {tick, e.a, 1u << e.b}});
                        break;
                    case track_event::key_signature:
                        if (const auto key = read_key(e.a))
                            keys_.push_back({tick, s, {tick, *key}});
                        break;
                    case track_event::lyric:
                    case track_event::text:
                        words_.push_back({tick,
                                          s,
                                          {tick, tracks_[s], e.kind == track_event::lyric,
                                           std::string_view(reinterpret_cast<const char*>(
                                                                file_.data() + e.text_at),
                                                            e.text_size)}});
                        break;
                    case track_event::note_on:
                    case track_event::note_off:
                        break;
                }
            };
            next_[s] = readers_[s].read_until(to, note, other);
            if (last != none) {
                high = std::max(high, static_cast<std::size_t>((last - from) / 64 + 1));
                end_ = std::max(end_, last);
                drawing_[s] = 1;
            }
            moved_out_ += moved_out;
            past_range_ += past_range;
        }
        if (low < high) {
            from_tick = from + 64 * low;
            words = std::span<std::uint64_t>(onsets_).subspan(low, high - low);
            return true;
        }
    }
}

void window_scanner::finish(song_facts& facts) {
    facts.drawing = drawing_;
    facts.end = end_;
    facts.moved_out = moved_out_;
    facts.past_range = past_range_;
    for (std::size_t number = 0; number < numbers_.size(); ++number) {
        facts.pitches[number % 12] += numbers_[number];
        facts.notes += numbers_[number];
    }
    sort_into(signatures_, facts.signatures);
    sort_into(keys_, facts.keys);
    sort_into(words_, facts.texts);
    for (std::size_t s = 0; s < readers_.size(); ++s)
        if (readers_[s].damage()) facts.damage.emplace_back(tracks_[s], *readers_[s].damage());
}

song_facts scan_song_by_windows(std::span<const std::uint8_t> file, const smf_layout& layout,
                                std::span<const std::size_t> tracks, const note_choice& choice,
                                const tick_scale& scale, std::uint32_t spacing_division,
                                bool texts) {
    song_facts facts(spacing_division);
    window_scanner scanner(file, layout, tracks, choice, scale, texts);
    std::uint64_t from = 0;
    std::span<std::uint64_t> words;
    // add_marked clears the words, as the next window needs.
    while (scanner.next(from, words)) facts.spacing.add_marked(from, words);
    scanner.finish(facts);
    return facts;
}

}  // namespace vemra::midi
