#include "midi/kept_notes.hpp"

#include <cstdlib>
#include <new>

#include "io/os_calls.hpp"

namespace vemra::midi {

namespace {

// A block this large is laid out for huge pages: fresh memory costs a page
// fault a page.
constexpr std::size_t large = std::size_t{1} << 20;

// A track of `bytes` bytes holds no more notes than a third of them, since
// a note-on takes 3 bytes at the fewest (a delta, the note and its
// velocity, in running status), nor more marks than notes: a window's mark
// stays only where a note follows it. The room is that, and one mark more,
// which a window without notes takes for a moment.
std::size_t room_of(const track_chunk& track) {
    return 2 * ((track.end - track.begin) / 3) + 1;
}

}  // namespace

kept_notes::~kept_notes() {
    std::free(block_);
}

std::unique_ptr<kept_notes> kept_notes::make(const smf_layout& layout,
                                             std::span<const std::size_t> tracks) {
    std::unique_ptr<kept_notes> kept(new (std::nothrow) kept_notes);
    if (!kept) return nullptr;
    std::size_t records = 0;
    for (const std::size_t t : tracks) records += room_of(layout.tracks[t]);
    std::size_t bytes = records * sizeof(std::uint32_t);
    void* block = bytes >= large ? os::allocate_large(bytes) : std::malloc(bytes + 1);
    if (block == nullptr) return nullptr;
    kept->block_ = static_cast<std::uint32_t*>(block);
    try {
        kept->tracks_.reserve(tracks.size());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::uint32_t* at = kept->block_;
    for (const std::size_t t : tracks) {
        kept->tracks_.push_back({at, at});
        at += room_of(layout.tracks[t]);
    }
    return kept;
}

}  // namespace vemra::midi
