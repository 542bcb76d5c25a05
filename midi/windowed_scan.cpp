#include "midi/windowed_scan.hpp"

#include <array>

#include "midi/window_scanner.hpp"

namespace vemra::midi {

song_facts scan_song_by_windows(std::span<const std::uint8_t> file, const smf_layout& layout,
                                std::span<const std::size_t> tracks, const note_choice& choice,
                                const tick_scale& scale, std::uint32_t spacing_division, bool texts,
                                kept_notes* kept) {
    song_facts facts(spacing_division);
    window_scanner scanner(file, layout, tracks, choice, scale, texts, kept);
    std::array<std::uint64_t, scan_window_words> onsets{};
    std::uint64_t from = 0;
    while (scanner.next_window(from)) {
        // The words of `onsets` that may hold a bit: [low, high).
        std::size_t low = onsets.size(), high = 0;
        scanner.scan(from, onsets, low, high);
        if (low < high)
            facts.spacing.add_marked(from + 64 * low,
                                     std::span<std::uint64_t>(onsets).subspan(low, high - low));
    }
    const window_scanner* const scanners[] = {&scanner};
    add_scanned(facts, scanners);
    return facts;
}

}  // namespace vemra::midi
