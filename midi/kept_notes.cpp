#include "midi/kept_notes.hpp"

#include <cstdlib>
#include <new>

#include "io/os_calls.hpp"

namespace vemra::midi {

namespace {

// A note-on takes 3 bytes at the fewest (a delta, the note and its
// velocity, in running status), so a track holds no more notes than a third
// of its bytes.
std::size_t most_notes(const smf::smf_layout& layout, std::span<const std::size_t> tracks) {
    std::size_t records = 1;
    for (const std::size_t t : tracks)
        records += (layout.tracks[t].end - layout.tracks[t].begin) / 3;
    return records;
}

std::uint32_t* room_for(std::size_t records) {
    std::size_t bytes = records * sizeof(std::uint32_t);
    constexpr std::size_t large = std::size_t{1} << 20;
    void* block = bytes >= large ? os::allocate_large(bytes) : std::malloc(bytes);
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<std::uint32_t*>(block);
}

}  // namespace

void kept_notes::release::operator()(std::uint32_t* records) const {
    std::free(records);
}

kept_notes::kept_notes(const song_input& song)
    : tracks_(song.tracks),
      records_(room_for(most_notes(song.layout, song.tracks))),
      end_(records_.get()) {
    pieces_.reserve(1024);
}

kept_notes::reader kept_notes::notes(std::size_t slot, bool without_graces) {
    if (slot_starts_.empty()) {
        // Each track's pieces, kept in window order, gathered by track.
        std::vector<std::size_t> counts(tracks_.size() + 1, 0);
        for (const piece& p : pieces_) ++counts[p.slot + 1];
        for (std::size_t s = 1; s < counts.size(); ++s) counts[s] += counts[s - 1];
        slot_starts_ = counts;
        by_slot_.resize(counts.back());
        for (const piece& p : pieces_) by_slot_[counts[p.slot]++] = p;
    }
    const std::span<const piece> pieces(by_slot_.data() + slot_starts_[slot],
                                        slot_starts_[slot + 1] - slot_starts_[slot]);
    return {records_.get(), pieces, without_graces};
}

}  // namespace vemra::midi
