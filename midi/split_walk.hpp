// The chosen tracks split in two, the first ones and the rest, each half
// decoded in a thread of its own, with the two halves agreeing on the
// windows: the leading walk chooses them from its own notes, and the
// following walk adds its notes to each, choosing windows of its own only
// over the stretches where the leading half has no notes at all.
//
// Every note falls in one window, windows come in time order, and a
// window's records hold the leading half's notes before the following
// half's, each in track order and then in file order, as one walk over all
// the tracks holds them: sorted stably by time, the lines are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "midi/note_windows.hpp"

namespace vemra::midi {

// A window of the leading walk, or a stretch [start, end) where it has no
// notes (a gap), which the following walk divides as it needs.
struct lead_window {
    piled_window notes;
    std::uint64_t end;
    bool gap;
};

class leading_walk {
  public:
    // `from` is no later than any track's first event.
    leading_walk(window_walk& walk, std::uint64_t from) : walk_(walk), reached_(from) {}

    // Takes the next windows, their records piled in `notes`, until about
    // `batch_notes` are piled; false once its tracks have ended, the last
    // window being a gap to the end of time.
    bool next(window_notes& notes, std::vector<lead_window>& windows, std::size_t batch_notes);

  private:
    window_walk& walk_;
    std::uint64_t reached_;  // the windows so far end here
};

class following_walk {
  public:
    explicit following_walk(window_walk& walk) : walk_(walk) {}

    // Adds the notes of its tracks to the leading walk's `windows`, whose
    // records are at `lead`, piling the windows' records in `notes`, and
    // the windows that hold notes in `out`.
    void follow(std::span<const lead_window> windows, const std::uint32_t* lead,
                window_notes& notes, std::vector<piled_window>& out);

  private:
    window_walk& walk_;
};

}  // namespace vemra::midi
