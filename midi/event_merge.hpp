// Merges the events of several tracks into one stream in time order. Events at the same
// tick come in track order, then in their order within the track. Each track is decoded
// lazily, so the merge holds one pending event per track and no more.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "midi/smf_layout.hpp"
#include "midi/track_decoder.hpp"

namespace vemra::midi {

class event_merge {
  public:
    // `tracks` are indices into layout.tracks, in file order.
    event_merge(std::span<const std::uint8_t> file, const smf_layout& layout,
                std::span<const std::size_t> tracks, unsigned extras = no_extras);

    // The next event across all tracks; `track` gets its index into `tracks`.
    bool next(track_event& event, std::size_t& track);

    // The damage met in each track, in track order (after the merge has run dry).
    std::vector<std::pair<std::size_t, problem>> damage() const;

  private:
    struct pending_track {
        track_decoder decoder;
        track_event pending;
        std::size_t track;  // index into the file's tracks
    };
    // The tick of a slot's pending event, kept beside its index so the heap need not
    // reach into the slots to compare.
    struct heap_key {
        std::uint64_t tick;
        std::size_t slot;
    };
    static bool before(const heap_key& x, const heap_key& y) {
        return x.tick < y.tick || (x.tick == y.tick && x.slot < y.slot);
    }
    void sift_down(std::size_t at);

    std::vector<pending_track> slots_;
    std::vector<heap_key> heap_;  // a binary min-heap by (tick, slot)
    bool started_ = false;
};

}  // namespace vemra::midi
