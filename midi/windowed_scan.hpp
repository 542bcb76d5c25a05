// The first pass of --score and --options without a merge of the tracks.
//
// Why: the merge hands out events in time order through a heap, and with many
// tracks its sift-downs (branches that go either way) cost more than decoding
// does. The first pass needs time order only for the onsets, which are a set:
// each track is decoded in turn over a window of ticks, its onsets are marked
// in a bitmap of the window, and the window's bits are read in order. The few
// signatures and texts are sorted into the merge's order at the end. The
// facts are the plain scan's (song_scan), and a test holds them to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/drawn_notes.hpp"
#include "midi/note_reader.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

// A signature, key or text with the place that orders it as the merge does.
template <typename T>
struct scan_placed {
    std::uint64_t tick;
    std::size_t slot;
    T what;
};

// The tracks read in turn over windows of ticks: the onsets of each window
// as a bitmap, and every other fact kept as it comes.
class window_scanner {
  public:
    static constexpr std::uint64_t window_ticks = 1 << 16;

    window_scanner(std::span<const std::uint8_t> file, const smf_layout& layout,
                   std::span<const std::size_t> tracks, const note_choice& choice,
                   const tick_scale& scale, bool texts);
    window_scanner(const window_scanner&) = delete;
    window_scanner& operator=(const window_scanner&) = delete;

    // The onsets of the next window that has any, as onset_spacing's
    // add_marked takes them (bit b of words[w] is tick from + 64 w + b),
    // which the caller clears before the next call; false at the end.
    bool next(std::uint64_t& from, std::span<std::uint64_t>& words);

    // Every fact but the spacing of the onsets, once next() has given false.
    void finish(song_facts& facts);

  private:
    std::span<const std::uint8_t> file_;
    std::span<const std::size_t> tracks_;
    std::vector<note_reader> readers_;
    drawn_notes_by_track drawn_;
    std::vector<std::uint64_t> next_;  // by slot: the tick no event left is before
    std::vector<scan_placed<time_signature>> signatures_;
    std::vector<scan_placed<key_signature>> keys_;
    std::vector<scan_placed<text_event>> words_;
    std::array<std::uint64_t, window_ticks / 64> onsets_{};
    // Notes by number, folded into pitch classes at the end.
    std::array<std::uint64_t, 128> numbers_{};
    std::vector<char> drawing_;
    std::uint64_t end_ = 0;
    std::uint64_t moved_out_ = 0;
    std::uint64_t past_range_ = 0;
};

// What scan_song gives for the same arguments.
song_facts scan_song_by_windows(std::span<const std::uint8_t> file, const smf_layout& layout,
                                std::span<const std::size_t> tracks, const note_choice& choice,
                                const tick_scale& scale, std::uint32_t spacing_division,
                                bool texts);

}  // namespace vemra::midi
