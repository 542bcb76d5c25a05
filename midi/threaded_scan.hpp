// The first pass of --score and --options in two threads, for large files:
// one reads the tracks window by window and hands each window's onsets on
// in batches (io/batch_ring.hpp); the calling thread counts them against
// the grids (onset_spacing), which takes about as long again.
//
// Why: in one thread the counting and the reading each take about half of
// the pass; side by side, the pass takes about as long as the longer. The
// facts are scan_song_by_windows', and a test holds them to the plain
// scan's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "midi/song_scan.hpp"

namespace vemra::midi {

// What scan_song_by_windows gives, or nothing if no thread or memory for
// its batches is to be had. A failure of the reading thread (no memory) is
// thrown here.
std::optional<song_facts> scan_song_in_threads(std::span<const std::uint8_t> file,
                                               const smf_layout& layout,
                                               std::span<const std::size_t> tracks,
                                               const note_choice& choice, const tick_scale& scale,
                                               std::uint32_t spacing_division, bool texts);

}  // namespace vemra::midi
