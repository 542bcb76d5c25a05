#include "midi/windowed_scan.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "midi/track_decoder.hpp"

namespace vemra::midi {

namespace {

constexpr std::uint64_t window_ticks = 1 << 16;

struct pending_track {
    track_decoder decoder;
    track_event event;
    std::uint64_t tick = 0;  // the event's, scaled
    bool live = false;
};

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
    std::vector<pending_track> slots;
    slots.reserve(tracks.size());
    for (const std::size_t t : tracks) {
        slots.push_back(
            {track_decoder(file, layout.tracks[t], texts ? midi::texts : no_extras), {}, 0, false});
        pending_track& p = slots.back();
        p.live = p.decoder.next(p.event);
        p.tick = scale(p.event.tick);
    }
    std::vector<placed<time_signature>> signatures;
    std::vector<placed<key_signature>> keys;
    std::vector<placed<text_event>> words;
    std::array<std::uint64_t, window_ticks / 64> onsets{};
    // The words of `onsets` that may hold a bit: [low, high).
    std::size_t low = onsets.size(), high = 0;

    for (;;) {
        std::uint64_t first = UINT64_MAX;
        for (const pending_track& p : slots)
            if (p.live) first = std::min(first, p.tick);
        if (first == UINT64_MAX) break;
        const std::uint64_t from = first - first % window_ticks;
        const std::uint64_t to = from + window_ticks;
        for (std::size_t s = 0; s < slots.size(); ++s) {
            pending_track& p = slots[s];
            // Counts in locals, which the compiler keeps in registers.
            std::uint64_t notes = 0, end = facts.end;
            for (; p.live && p.tick < to;
                 p.live = p.decoder.next(p.event), p.tick = scale(p.event.tick)) {
                const track_event& e = p.event;
                const std::uint64_t tick = p.tick;
                switch (e.kind) {
                    case track_event::note_on: {
                        std::uint8_t number = 0;
                        const note_verdict verdict = choose_note(choice, e, tracks[s], number);
                        if (verdict == note_verdict::moved_out) ++facts.moved_out;
                        if (verdict != note_verdict::drawn) break;
                        if (tick > last_tick) {
                            ++facts.past_range;
                            break;
                        }
                        const std::uint64_t bit = tick - from;
                        onsets[bit / 64] |= std::uint64_t{1} << (bit % 64);
                        low = std::min(low, static_cast<std::size_t>(bit / 64));
                        high = std::max(high, static_cast<std::size_t>(bit / 64 + 1));
                        ++facts.pitches[number % 12];
                        ++notes;
                        end = std::max(end, tick);
                        break;
                    }
                    case track_event::time_signature:
                        if (e.a > 0 && e.b <= 7)
                            signatures.push_back({tick, s, {tick, e.a, 1u << e.b}});
                        break;
                    case track_event::key_signature: {
                        int sharps = static_cast<std::int8_t>(e.a);
                        if (sharps == 7) sharps = -5;
                        if (sharps == -7) sharps = 5;
                        if (sharps >= -6 && sharps <= 6)
                            keys.push_back({tick, s, {tick, static_cast<std::int16_t>(sharps)}});
                        break;
                    }
                    case track_event::lyric:
                    case track_event::text:
                        words.push_back({tick,
                                         s,
                                         {tick, tracks[s], e.kind == track_event::lyric,
                                          std::string_view(reinterpret_cast<const char*>(
                                                               file.data() + e.text_at),
                                                           e.text_size)}});
                        break;
                    case track_event::note_off:
                        break;
                }
            }
            facts.notes += notes;
            facts.end = end;
        }
        for (std::size_t w = low; w < high; ++w) {
            for (std::uint64_t bits = onsets[w]; bits != 0; bits &= bits - 1)
                facts.spacing.add(from + w * 64 +
                                  static_cast<std::uint64_t>(__builtin_ctzll(bits)));
            onsets[w] = 0;
        }
        low = onsets.size();
        high = 0;
    }
    sort_into(signatures, facts.signatures);
    sort_into(keys, facts.keys);
    sort_into(words, facts.texts);
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (slots[s].decoder.damage())
            facts.damage.emplace_back(tracks[s], *slots[s].decoder.damage());
    return facts;
}

}  // namespace vemra::midi
