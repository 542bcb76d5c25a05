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

class EventMerge {
  public:
    // `tracks` are indices into layout.tracks, in file order.
    EventMerge(std::span<const std::uint8_t> file, const SmfLayout& layout,
               std::span<const std::size_t> tracks);

    // The next event across all tracks; `track` gets its index into `tracks`.
    bool next(Event& event, std::size_t& track);

    // The damage met in each track, in track order (after the merge has run dry).
    std::vector<std::pair<std::size_t, Problem>> damage() const;

  private:
    struct Slot {
        TrackDecoder decoder;
        Event pending;
        std::size_t track;  // index into the file's tracks
    };
    // The tick of a slot's pending event, kept beside its index so the heap need not
    // reach into the slots to compare.
    struct Key {
        std::uint64_t tick;
        std::size_t slot;
    };
    static bool before(const Key& x, const Key& y) {
        return x.tick < y.tick || (x.tick == y.tick && x.slot < y.slot);
    }
    void sift_down(std::size_t at);

    std::vector<Slot> slots_;
    std::vector<Key> heap_;  // a binary min-heap by (tick, slot)
    bool started_ = false;
};

}  // namespace vemra::midi
