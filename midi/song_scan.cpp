#include "midi/song_scan.hpp"

#include <algorithm>

#include "smf/event_merge.hpp"

namespace vemra::midi {

song_facts scan_song(std::span<const std::uint8_t> file, const smf_layout& layout,
                     std::span<const std::size_t> tracks, const note_choice& choice,
                     const tick_scale& scale, std::uint32_t spacing_division, bool texts) {
    song_facts facts(spacing_division);
    facts.drawing.assign(tracks.size(), 0);
    event_merge merge(file, layout, tracks, texts ? midi::texts : no_extras);
    track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        const std::uint64_t tick = scale(e.tick);
        switch (e.kind) {
            case track_event::note_on: {
                std::uint8_t number = 0;
                const note_verdict verdict = choose_note(choice, e, tracks[slot], number);
                if (verdict == note_verdict::left_out && tick <= last_tick &&
                    struck_in_lane(choice, e.channel, tracks[slot]))
                    facts.drums.push_back({tick, e.number});
                if (verdict == note_verdict::moved_out) ++facts.moved_out;
                if (verdict != note_verdict::drawn) break;
                if (tick > last_tick) {
                    ++facts.past_range;
                    break;
                }
                if (e.channel != drum_channel) {
                    facts.phases.add(tick);
                    ++facts.pitches[number % 12];
                    ++facts.numbers[number];
                    facts.first_pitched = std::min(facts.first_pitched, tick);
                    facts.last_pitched = tick;
                }
                ++facts.notes;
                facts.end = tick;
                facts.drawing[slot] = 1;
                break;
            }
            case track_event::time_signature:
                // A numerator of 0 or a denominator beyond 1/128 is no time signature.
                if (e.number > 0 && e.qualifier <= 7)
                    facts.signatures.push_back({tick, e.number, 1u << e.qualifier});
                break;
            case track_event::key_signature:
                if (const auto key = read_key(e.number))
                    facts.keys.push_back({tick, *key, e.qualifier == 1});
                break;
            case track_event::lyric:
            case track_event::text:
                facts.texts.push_back(
                    {tick, tracks[slot], e.kind == track_event::lyric,
                     std::string_view(reinterpret_cast<const char*>(file.data() + e.text_at),
                                      e.text_size)});
                break;
            case track_event::marker:
                facts.texts.push_back(
                    {tick, tracks[slot], false,
                     std::string_view(reinterpret_cast<const char*>(file.data() + e.text_at),
                                      e.text_size),
                     true});
                break;
            case track_event::tempo:
                facts.tempos.push_back({tick, read_tempo(file.data() + e.text_at)});
                break;
            case track_event::note_off:
                break;
        }
    }
    facts.damage = merge.damage();
    return facts;
}

}  // namespace vemra::midi
