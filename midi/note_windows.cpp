#include "midi/note_windows.hpp"

#include <limits>

namespace vemra::midi {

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
