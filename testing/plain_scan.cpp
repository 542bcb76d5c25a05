#include "testing/plain_scan.hpp"

#include <algorithm>

#include "midi/drawn_notes.hpp"
#include "midi/note_counts.hpp"
#include "midi/song_meta.hpp"
#include "plan/score_setup.hpp"
#include "smf/event_merge.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {

midi::song_facts scan_song(const midi::song_input& song, std::uint32_t spacing_division,
                           bool texts) {
    song_facts facts(spacing_division);
    facts.drawing.assign(song.tracks.size(), 0);
    song_meta meta(song.file);
    smf::event_merge merge(song.file, song.layout, song.tracks,
                           (texts ? smf::texts : smf::no_extras) | smf::note_offs);
    note_counts counts(song.choice.spelt ? song.scale.division() : 0);
    std::vector<grace_finder> graces(song.tracks.size(), grace_finder(song.scale.division()));
    std::vector<grace_onset> grace_list;
    found_graces found{facts.phases, grace_list};
    smf::track_event e;
    std::size_t slot = 0;
    while (merge.next(e, slot)) {
        const std::uint64_t tick = song.scale(e.tick);
        found.slot = slot;
        switch (e.kind) {
            case smf::track_event::note_on: {
                std::uint8_t number = 0;
                const note_verdict verdict = choose_note(song.choice, e, song.tracks[slot], number);
                const bool drum = e.channel == drum_channel;
                if (counts.count(facts.phases, tick, drawn_notes::entry(verdict, number), e.number,
                                 drum,
                                 struck_in_lane(song.choice, drum_channel, song.tracks[slot]))) {
                    facts.end = tick;
                    facts.drawing[slot] = 1;
                    if (!drum)
                        graces[slot].strike(tick, e.channel, e.number, number, nullptr, found);
                }
                break;
            }
            case smf::track_event::note_off:
                graces[slot].release(tick, e.channel, e.number);
                break;
            default:
                meta.take(e, tick, slot, song.tracks[slot]);
                break;
        }
    }
    // The song ends where its longest track does.
    for (const std::size_t track : song.tracks) {
        smf::track_decoder decoder(song.file, song.layout.tracks[track]);
        while (decoder.next(e)) {
        }
        facts.song_end = std::max(facts.song_end, song.scale(decoder.tick()));
    }
    for (std::size_t s = 0; s < graces.size(); ++s) {
        found.slot = s;
        graces[s].finish(found);
    }
    counts.add_to(facts);
    add_graces(std::move(grace_list), facts);
    meta.add_to(facts);
    plan::transpose_keys(facts, song.choice.transpose);
    facts.damage = merge.damaged_places();
    return facts;
}

}  // namespace vemra::midi
