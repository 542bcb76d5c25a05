// The tracks of the first pass of --score read window by window: a window
// of 2^16 ticks at a time, the onsets of its notes marked in a bitmap, their
// numbers counted, and the signatures, keys and texts kept with the place
// that orders them as the merge does. windowed_scan reads all the tracks
// with one scanner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/drawn_notes.hpp"
#include "midi/kept_notes.hpp"
#include "midi/note_reader.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

constexpr std::uint64_t scan_window_ticks = std::uint64_t{1} << 16;
constexpr std::size_t scan_window_words = scan_window_ticks / 64;

// A signature, key or text with the place that orders it as the merge does.
template <typename T>
struct placed {
    std::uint64_t tick;
    std::size_t slot;
    T what;
};

class window_scanner {
  public:
    // For `tracks` (the file's indices), which must outlive this, as `file`
    // and `scale` must. Where `kept` is given (for the same tracks), the
    // notes drawn are kept there too.
    window_scanner(std::span<const std::uint8_t> file, const smf_layout& layout,
                   std::span<const std::size_t> tracks, const note_choice& choice,
                   const tick_scale& scale, bool texts, kept_notes* kept = nullptr);

    // The window where the earliest event left lies: false once every track
    // has ended.
    bool next_window(std::uint64_t& from) const {
        std::uint64_t first = note_reader::done;
        for (const std::uint64_t n : next_) first = std::min(first, n);
        if (first == note_reader::done) return false;
        from = first - first % scan_window_ticks;
        return true;
    }

    // Reads the window from `from` (as next_window gives it): the onsets go
    // into `onsets` (bit b of word w is tick from + 64 w + b), and [low,
    // high) is widened to the words that may hold one.
    void scan(std::uint64_t from, std::span<std::uint64_t, scan_window_words> onsets,
              std::size_t& low, std::size_t& high) {
        if (kept_ != nullptr) {
            scan_window<true>(from, onsets, low, high);
        } else {
            scan_window<false>(from, onsets, low, high);
        }
    }

    // What was found, added to `facts`; `signatures`, `keys` and `words`
    // get theirs, to be put in order.
    void add_to(song_facts& facts, std::vector<placed<time_signature>>& signatures,
                std::vector<placed<key_signature>>& keys, std::vector<placed<text_event>>& words,
                std::vector<placed<tempo_change>>& tempos) const;

  private:
    template <bool keep>
    void scan_window(std::uint64_t from, std::span<std::uint64_t, scan_window_words> onsets,
                     std::size_t& low, std::size_t& high);

    std::span<const std::uint8_t> file_;
    std::span<const std::size_t> tracks_;
    drawn_notes_by_track drawn_;
    std::vector<note_reader> readers_;
    std::vector<std::uint64_t> next_;  // by slot: the tick no event left is before
    std::vector<char> drawing_;
    std::vector<placed<time_signature>> signatures_;
    std::vector<placed<key_signature>> keys_;
    std::vector<placed<text_event>> words_;
    // For the margin: tempos, and the drums struck in its lane, by slot
    // whether the track's are.
    std::vector<placed<tempo_change>> tempos_;
    std::vector<drum_hit> drums_;
    std::vector<char> drum_lane_;
    // Notes by number, folded into pitch classes at the end.
    std::array<std::uint64_t, 128> numbers_{};
    std::uint64_t end_ = 0;
    std::uint64_t moved_out_ = 0;
    std::uint64_t past_range_ = 0;
    kept_notes* kept_ = nullptr;
};

// Adds what `scanners` (in the order of their tracks) found to `facts`, the
// signatures, keys and texts in the merge's order.
void add_scanned(song_facts& facts, std::span<const window_scanner* const> scanners);

}  // namespace vemra::midi
