// The first pass of --score in two threads, for large files: the tracks are
// split in two by their bytes; the calling thread reads the first share (a
// quarter of the bytes, as it also counts the onsets) window by window, as
// windowed_scan does, while another reads the rest and hands over each of
// its windows' bitmaps of onsets, which are added to the first share's
// before the onsets are counted.
//
// Why: decoding the tracks and marking their notes is most of the pass, and
// each share of the tracks is read on its own. The thread that counts the
// onsets is the one that read the file, and the other hands it a bit a tick,
// a few hundred kilobytes for a song of a million notes. The facts are
// windowed_scan's, and a test holds them to them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "midi/kept_notes.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

// What scan_song_by_windows gives for the same arguments (`kept` as it
// takes it); nothing where
// there are fewer than two tracks, or no thread or no memory is to be had.
std::optional<song_facts> scan_song_in_two(std::span<const std::uint8_t> file,
                                           const smf_layout& layout,
                                           std::span<const std::size_t> tracks,
                                           const note_choice& choice, const tick_scale& scale,
                                           std::uint32_t spacing_division, bool texts,
                                           kept_notes* kept = nullptr);

}  // namespace vemra::midi
