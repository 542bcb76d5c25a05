#include "midi/event_merge.hpp"

namespace vemra::midi {

event_merge::event_merge(std::span<const std::uint8_t> file, const smf_layout& layout,
                         std::span<const std::size_t> tracks, unsigned extras) {
    slots_.reserve(tracks.size());
    for (std::size_t track : tracks)
        slots_.push_back({track_decoder(file, layout.tracks[track], extras), {}, track});
}

void event_merge::sift_down(std::size_t at) {
    const heap_key moving = heap_[at];
    const std::size_t n = heap_.size();
    while (true) {
        const std::size_t left = 2 * at + 1;
        if (left >= n) break;
        std::size_t least = left;
        if (left + 1 < n && before(heap_[left + 1], heap_[left])) least = left + 1;
        if (!before(heap_[least], moving)) break;
        heap_[at] = heap_[least];
        at = least;
    }
    heap_[at] = moving;
}

bool event_merge::next(track_event& event, std::size_t& track) {
    if (!started_) {
        started_ = true;
        // Each track's first event goes into the heap.
        heap_.reserve(slots_.size());
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            if (!slots_[s].decoder.next(slots_[s].pending)) continue;
            heap_.push_back({slots_[s].pending.tick, s});
            std::size_t at = heap_.size() - 1;
            while (at > 0) {
                const std::size_t parent = (at - 1) / 2;
                if (!before(heap_[at], heap_[parent])) break;
                std::swap(heap_[at], heap_[parent]);
                at = parent;
            }
        }
    } else if (!heap_.empty()) {
        // Refill the slot whose event was handed out last time.
        pending_track& top = slots_[heap_.front().slot];
        if (top.decoder.next(top.pending)) {
            heap_.front().tick = top.pending.tick;
        } else {
            heap_.front() = heap_.back();
            heap_.pop_back();
        }
        if (!heap_.empty()) sift_down(0);
    }
    if (heap_.empty()) return false;
    const std::size_t s = heap_.front().slot;
    event = slots_[s].pending;
    track = s;
    return true;
}

std::vector<std::pair<std::size_t, problem>> event_merge::damage() const {
    std::vector<std::pair<std::size_t, problem>> found;
    for (const pending_track& slot : slots_)
        if (slot.decoder.damage()) found.emplace_back(slot.track, *slot.decoder.damage());
    return found;
}

}  // namespace vemra::midi
