// The tracks of the first pass of --score read window by window: a window
// of 2^16 ticks at a time, the onsets of its notes counted by their place in
// the whole note, their numbers counted, and the meta events kept in a
// song_meta; where asked, how long and how loud the notes are, weighed as
// they go (midi/windowed_weights.hpp). windowed_scan reads all the tracks
// with one scanner.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/drawn_notes.hpp"
#include "midi/due_tracks.hpp"
#include "midi/grace_notes.hpp"
#include "midi/kept_notes.hpp"
#include "midi/note_counts.hpp"
#include "midi/song_input.hpp"
#include "midi/song_meta.hpp"
#include "midi/song_scan.hpp"
#include "midi/windowed_weights.hpp"
#include "smf/tick_scale.hpp"
#include "smf/track_walk.hpp"

namespace vemra::midi {

constexpr std::uint64_t scan_window_ticks = std::uint64_t{1} << 16;

class window_scanner {
  public:
    // For `song`, which must outlive this. Where `kept` is given (for the
    // same song), the notes drawn are kept there too; where `weights` are,
    // the notes are weighed there while it is weighing.
    window_scanner(const song_input& song, bool texts, kept_notes* kept = nullptr,
                   windowed_weights* weights = nullptr);

    // The window where the earliest event left lies: false once every track
    // has ended.
    bool next_window(std::uint64_t& from) const {
        const std::uint64_t first = waiting_.first();
        if (first == due_tracks::none) return false;
        from = first - first % scan_window_ticks;
        return true;
    }

    // Reads the window from `from` (as next_window gives it): the onsets of
    // the notes but the drums' go into `phases`.
    void scan(std::uint64_t from, plan::onset_phases& phases) {
        // Only the tracks with events in the window are read, in slot order.
        const std::span<const std::size_t> due = waiting_.take_before(from + scan_window_ticks);
        // The weighing may stop after any track.
        std::size_t at = 0;
        if (weights_ != nullptr && weights_->weighing()) {
            at = scan_as<true>(from, due, 0, phases);
            if (at == due.size() && weights_->weighing())
                weights_->look(meta_, counts_.first_pitched, from + scan_window_ticks);
        }
        if (at < due.size()) scan_as<false>(from, due, at, phases);
        for (const std::size_t s : due) waiting_.add(next_[s], s);
    }

    // What was found, added to `facts`, the signatures, keys, texts and
    // tempos in the merge's order.
    void add_to(song_facts& facts);

  private:
    // Reads the window's tracks in `due` (their slots) from `at` on; returns
    // where it stopped: past the last of them, or with `weigh`, past the
    // track after which the weighing stopped.
    template <bool weigh>
    std::size_t scan_as(std::uint64_t from, std::span<const std::size_t> due, std::size_t at,
                        plan::onset_phases& phases) {
        // Most files keep their ticks: the loop is made once for them with
        // no scaling at all.
        if (kept_ != nullptr) {
            return scale_.scales() ? scan_window<true, true, weigh>(from, due, at, phases)
                                   : scan_window<true, false, weigh>(from, due, at, phases);
        }
        return scale_.scales() ? scan_window<false, true, weigh>(from, due, at, phases)
                               : scan_window<false, false, weigh>(from, due, at, phases);
    }
    // A function of its own: inlined into its callers, the loop over the
    // notes keeps fewer of its values in registers.
    template <bool keep, bool scales, bool weigh>
    [[gnu::noinline]] std::size_t scan_window(std::uint64_t from, std::span<const std::size_t> due,
                                              std::size_t first, plan::onset_phases& phases);

    std::span<const std::size_t> tracks_;
    song_meta meta_;  // the signatures, keys, texts and tempos met
    drawn_notes_by_track drawn_;
    smf::tick_scale scale_;
    std::vector<smf::track_walk> walks_;
    std::vector<std::uint64_t> next_;  // by slot: the score's tick no event left is before
    due_tracks waiting_;               // the tracks not ended, by next_
    std::vector<char> drawing_;
    // By slot whether the track's drums are struck in the margin's lane.
    std::vector<char> drum_lane_;
    note_counts counts_;
    std::vector<grace_finder> graces_;  // by slot
    std::vector<grace_onset> grace_onsets_;
    std::uint64_t end_ = 0;
    kept_notes* kept_ = nullptr;
    windowed_weights* weights_ = nullptr;
};

}  // namespace vemra::midi
