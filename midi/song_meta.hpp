// The meta events of a song that the first pass keeps, read once for both
// its passes (song_scan over the merge, window_scanner track by track):
// time and key signatures, lyric, text, marker and cue events, and tempos.
// Each is kept with the place that orders it as the merge does (its tick,
// then its track's place among the tracks read), so that a pass that reads
// the tracks one after another puts them in the same order at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/song_scan.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {

class song_meta {
  public:
    explicit song_meta(std::span<const std::uint8_t> file) : file_(file) {}

    // Keeps `e`, met at `tick` (the score's) in the track at place `slot`,
    // the file's track `track`, where it is one of the events kept.
    void take(const track_event& e, std::uint64_t tick, std::size_t slot, std::size_t track);

    // What was kept, in the merge's order, into `facts`.
    void add_to(song_summary& facts);

    // What is kept so far, in the order it was met.
    template <typename T>
    struct placed {
        std::uint64_t tick;
        std::size_t slot;
        T what;
    };
    const std::vector<placed<time_signature>>& signatures() const { return signatures_; }
    const std::vector<placed<key_signature>>& keys() const { return keys_; }

  private:
    template <typename T>
    static void sort_into(std::vector<placed<T>>& found, std::vector<T>& to);

    std::span<const std::uint8_t> file_;
    std::vector<placed<time_signature>> signatures_;
    std::vector<placed<key_signature>> keys_;
    std::vector<placed<text_event>> texts_;
    std::vector<placed<tempo_change>> tempos_;
};

}  // namespace vemra::midi
