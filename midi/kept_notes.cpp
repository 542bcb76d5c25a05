#include "midi/kept_notes.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "io/os_calls.hpp"

namespace vemra::midi {

namespace {

// A block this large is laid out for huge pages: fresh memory costs a page
// fault a page.
constexpr std::size_t large = std::size_t{1} << 20;

}  // namespace

kept_notes::kept_notes(const smf_layout& layout, std::span<const std::size_t> tracks)
    : layout_(layout), tracks_(tracks), run_of_(tracks.size(), 0) {}

kept_notes::~kept_notes() {
    for (run& r : runs_) std::free(r.first);
}

bool kept_notes::make_room(std::size_t first, std::size_t end) {
    // A note-on takes 3 bytes at the fewest (a delta, the note and its
    // velocity, in running status), so a track holds no more notes than a
    // third of its bytes.
    std::size_t records = 1;
    for (std::size_t slot = first; slot < end; ++slot)
        records += (layout_.tracks[tracks_[slot]].end - layout_.tracks[tracks_[slot]].begin) / 3;
    std::size_t bytes = records * sizeof(std::uint32_t);
    // The pieces are noted in the thread that keeps the run: most songs
    // take no more, and that thread no memory from malloc.
    std::vector<piece> pieces;
    try {
        pieces.reserve(1024);
        runs_.reserve(runs_.size() + 1);
    } catch (const std::bad_alloc&) {
        complete_ = false;
        return false;
    }
    void* block = bytes >= large ? os::allocate_large(bytes) : std::malloc(bytes);
    if (block == nullptr) {
        complete_ = false;
        return false;
    }
    run& r = runs_.emplace_back();  // within the room reserved
    r.first = r.end = static_cast<std::uint32_t*>(block);
    r.pieces = std::move(pieces);
    for (std::size_t slot = first; slot < end; ++slot) run_of_[slot] = runs_.size() - 1;
    return true;
}

kept_notes::reader kept_notes::notes(std::size_t slot) {
    if (slot_starts_.empty()) {
        // Each track's pieces, kept in window order, gathered by track.
        std::vector<std::size_t> counts(tracks_.size() + 1, 0);
        for (const run& r : runs_)
            for (const piece& p : r.pieces) ++counts[p.slot + 1];
        for (std::size_t s = 1; s < counts.size(); ++s) counts[s] += counts[s - 1];
        slot_starts_ = counts;
        by_slot_.resize(counts.back());
        for (const run& r : runs_)
            for (const piece& p : r.pieces) by_slot_[counts[p.slot]++] = p;
    }
    const std::span<const piece> pieces(by_slot_.data() + slot_starts_[slot],
                                        slot_starts_[slot + 1] - slot_starts_[slot]);
    return {runs_.empty() ? nullptr : runs_[run_of_[slot]].first, pieces};
}

}  // namespace vemra::midi
