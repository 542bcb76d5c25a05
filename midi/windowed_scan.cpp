#include "midi/windowed_scan.hpp"

#include "midi/window_scanner.hpp"

namespace vemra::midi {

song_facts scan_song_by_windows(const song_input& song, std::uint32_t spacing_division, bool texts,
                                kept_notes* kept) {
    song_facts facts(spacing_division);
    window_scanner scanner(song, texts, kept);
    std::uint64_t from = 0;
    while (scanner.next_window(from)) scanner.scan(from, facts.phases);
    scanner.add_to(facts);
    return facts;
}

}  // namespace vemra::midi
