#include "midi/window_scanner.hpp"

#include <algorithm>

namespace vemra::midi {

window_scanner::window_scanner(const song_input& song, bool texts, kept_notes* kept,
                               windowed_weights* weights)
    : tracks_(song.tracks),
      meta_(song.file),
      drawn_(song.choice, song.tracks),
      scale_(song.scale),
      waiting_(song.tracks.size()),
      drawing_(song.tracks.size(), 0),
      counts_(song.choice.spelt ? song.scale.division() : 0),
      graces_(song.tracks.size(), grace_finder(song.scale.division())),
      kept_(kept),
      weights_(weights) {
    // Notes are weighed, and grace notes found, from their note-offs.
    const unsigned extras = (texts ? smf::texts : smf::no_extras) | smf::note_offs;
    for (const std::size_t track : song.tracks)
        drum_lane_.push_back(struck_in_lane(song.choice, drum_channel, track));
    walks_.reserve(song.tracks.size());
    for (std::size_t s = 0; s < song.tracks.size(); ++s) {
        walks_.emplace_back(song.file, song.layout.tracks[song.tracks[s]], extras);
        const std::uint64_t first = walks_.back().read_until(
            0, [](std::uint64_t, std::uint32_t, std::uint32_t, bool, std::uint32_t) {},
            [](const smf::track_event&) {});
        next_.push_back(first == smf::track_walk::ended ? first : scale_(first));
        waiting_.add(next_.back(), s);
    }
}

template <bool keep, bool scales, bool weigh>
std::size_t window_scanner::scan_window(std::uint64_t from, std::span<const std::size_t> due,
                                        std::size_t first, plan::onset_phases& phases) {
    const std::uint64_t to = from + scan_window_ticks;
    // The walks go by the file's ticks.
    const std::uint64_t end = scales ? scale_.first_at(to) : to;
    const auto scaled = [this](std::uint64_t tick) { return scales ? scale_(tick) : tick; };
    for (std::size_t at = first; at < due.size(); ++at) {
        const std::size_t s = due[at];
        const drawn_notes& table = drawn_[s];
        const std::size_t slot = s;
        // Its last onset is kept as it goes.
        constexpr std::uint64_t none = UINT64_MAX;
        std::uint64_t last = none;
        // Where the notes kept go: notes past vemra's time range are not.
        const bool keeping = keep && from <= last_tick;
        std::uint32_t* kept_at = keeping ? kept_->open(slot) : nullptr;
        const bool drum_lane = drum_lane_[s] != 0;
        if constexpr (weigh) weights_->enter(slot);
        grace_finder& graces = graces_[s];
        found_graces found{phases, grace_onsets_, slot};
        auto note_off = [&](std::uint64_t tick, std::uint8_t channel, std::uint8_t key) {
            if constexpr (weigh) weights_->stop(tick, channel, key);
            graces.release(tick, channel, key);
        };
        auto note = [&](std::uint64_t file_tick, std::uint32_t status, std::uint32_t data, bool on,
                        std::uint32_t velocity) {
            if (!on) {
                // A note-off: a message of 0x80, or of 0x90 with velocity 0.
                if ((status & 0xE0u) == 0x80u)
                    note_off(scaled(file_tick), static_cast<std::uint8_t>(status & 0x0Fu),
                             static_cast<std::uint8_t>(data & 0x7Fu));
                return;
            }
            const std::uint64_t tick = scaled(file_tick);
            const auto channel = static_cast<std::uint8_t>(status & 0x0Fu);
            const auto key = static_cast<std::uint8_t>(data);
            const std::uint8_t number = table(channel, key);
            const bool drum = channel == drum_channel;
            if (!counts_.count(phases, tick, number, key, drum, drum_lane)) return;
            const std::uint64_t bit = tick - from;
            if (!drum) {
                if constexpr (weigh)
                    weights_->start(tick, channel, key, number,
                                    static_cast<std::uint8_t>(velocity));
                std::uint32_t* record = nullptr;
                if constexpr (keep) record = kept_at;
                graces.strike(tick, channel, key, number, record, found);
            }
            last = tick;
            if constexpr (keep) *kept_at++ = kept_notes::note(bit, number);
        };
        auto other = [&](const smf::track_event& e) {
            if (e.kind == smf::track_event::note_off) {
                note_off(scaled(e.tick), e.channel, e.number);
                return;
            }
            meta_.take(e, scaled(e.tick), slot, tracks_[slot]);
        };
        const std::uint64_t next = walks_[s].read_until(end, note, other);
        next_[s] = next == smf::track_walk::ended ? next : scaled(next);
        if (next == smf::track_walk::ended) graces.finish(found);
        if constexpr (weigh) weights_->leave(slot, next == smf::track_walk::ended);
        if (keeping) kept_->done(slot, from, kept_at);
        if (last != none) {
            end_ = std::max(end_, last);
            drawing_[s] = 1;
        }
        // What is left of the window lies in the tracks after this one.
        if constexpr (weigh) {
            weights_->look(meta_, counts_.first_pitched, from);
            if (!weights_->weighing()) return at + 1;
        }
    }
    return due.size();
}

template std::size_t window_scanner::scan_window<true, true, true>(std::uint64_t,
                                                                   std::span<const std::size_t>,
                                                                   std::size_t,
                                                                   plan::onset_phases&);
template std::size_t window_scanner::scan_window<true, false, true>(std::uint64_t,
                                                                    std::span<const std::size_t>,
                                                                    std::size_t,
                                                                    plan::onset_phases&);
template std::size_t window_scanner::scan_window<false, true, true>(std::uint64_t,
                                                                    std::span<const std::size_t>,
                                                                    std::size_t,
                                                                    plan::onset_phases&);
template std::size_t window_scanner::scan_window<false, false, true>(std::uint64_t,
                                                                     std::span<const std::size_t>,
                                                                     std::size_t,
                                                                     plan::onset_phases&);
template std::size_t window_scanner::scan_window<true, true, false>(std::uint64_t,
                                                                    std::span<const std::size_t>,
                                                                    std::size_t,
                                                                    plan::onset_phases&);
template std::size_t window_scanner::scan_window<true, false, false>(std::uint64_t,
                                                                     std::span<const std::size_t>,
                                                                     std::size_t,
                                                                     plan::onset_phases&);
template std::size_t window_scanner::scan_window<false, true, false>(std::uint64_t,
                                                                     std::span<const std::size_t>,
                                                                     std::size_t,
                                                                     plan::onset_phases&);
template std::size_t window_scanner::scan_window<false, false, false>(std::uint64_t,
                                                                      std::span<const std::size_t>,
                                                                      std::size_t,
                                                                      plan::onset_phases&);

void window_scanner::add_to(song_facts& facts) {
    counts_.add_to(facts);
    add_graces(std::move(grace_onsets_), facts);
    facts.end = std::max(facts.end, end_);
    facts.drawing.resize(tracks_.size(), 0);  // a slot for each of the tracks
    for (std::size_t s = 0; s < walks_.size(); ++s) {
        facts.drawing[s] = drawing_[s];
        facts.song_end = std::max(facts.song_end, scale_(walks_[s].tick()));
        for (smf::problem& p : walks_[s].left_out())
            facts.damage.emplace_back(tracks_[s], std::move(p));
        if (walks_[s].damage()) facts.damage.emplace_back(tracks_[s], *walks_[s].damage());
    }
    meta_.add_to(facts);
}

}  // namespace vemra::midi
