#include "midi/song_scan.hpp"

#include <algorithm>

#include "midi/song_meta.hpp"
#include "smf/event_merge.hpp"

namespace vemra::midi {

song_facts scan_song(std::span<const std::uint8_t> file, const smf_layout& layout,
                     std::span<const std::size_t> tracks, const note_choice& choice,
                     const tick_scale& scale, std::uint32_t spacing_division, bool texts) {
    song_facts facts(spacing_division);
    facts.drawing.assign(tracks.size(), 0);
    song_meta meta(file);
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
            default:
                meta.take(e, tick, slot, tracks[slot]);
                break;
        }
    }
    meta.add_to(facts);
    facts.damage = merge.damage();
    return facts;
}

}  // namespace vemra::midi
