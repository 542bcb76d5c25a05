// The first pass of --score and --options without a merge of the tracks.
//
// Why: the merge (smf/event_merge.hpp) hands out events in time order by
// copying every event of every track into a batch and sorting it by tick.
// The first pass needs time order only for the onsets, which are a set:
// each track is decoded in turn over a window of ticks, its onsets are marked
// in a bitmap of the window (midi/window_scanner.hpp), and the window's bits
// are read in order. The few signatures and texts are sorted into the
// merge's order at the end. How long and how loud the notes are, where the
// key or the bars are chosen from them, is weighed in the same reading
// (midi/windowed_weights.hpp), not in a pass of its own. The facts are the
// plain scan's and weighing's (testing/plain_scan, plain_weights), and a test and a
// fuzzer hold them to them.
#pragma once

#include <cstdint>
#include <span>

#include "midi/kept_notes.hpp"
#include "midi/song_scan.hpp"
#include "plan/score_overrides.hpp"

namespace vemra::midi {

// What scan_song gives for the same arguments, with the durations and
// accents that weigh_notes adds where the choices with the options `given`
// need them; where `kept` is given (made for the same song), the notes
// drawn are kept there too.
song_facts scan_song_by_windows(const song_input& song, std::uint32_t spacing_division, bool texts,
                                const plan::score_overrides& given, kept_notes* kept = nullptr);

}  // namespace vemra::midi
