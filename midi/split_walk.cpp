#include "midi/split_walk.hpp"

#include <algorithm>

namespace vemra::midi {

bool leading_walk::next(window_notes& notes, std::vector<lead_window>& windows,
                        std::size_t batch_notes) {
    while (notes.piled() < batch_notes) {
        const std::uint64_t tick = walk_.next_tick();
        if (tick == window_walk::no_tick) {
            windows.push_back({{notes.piled(), 0, reached_, 0}, window_walk::no_tick, true});
            return false;
        }
        // Every note of these tracks before reached_ is in a window, so the
        // next is no earlier.
        if (tick - reached_ >= walk_.width()) {
            windows.push_back({{notes.piled(), 0, reached_, 0}, tick, true});
            reached_ = tick;
        }
        const std::uint64_t end = reached_ + walk_.width();
        notes.start(reached_);
        walk_.take(notes, end);
        windows.push_back({{notes.first(), notes.size(), reached_, notes.span()}, end, false});
        // The window holds about as many notes of the other half.
        walk_.adapt(2 * notes.size());
        reached_ = end;
    }
    return true;
}

void following_walk::follow(std::span<const lead_window> windows, const std::uint32_t* lead,
                            window_notes& notes, std::vector<piled_window>& out) {
    for (const lead_window& w : windows) {
        if (w.gap) {
            // Every note of these tracks before the gap is in a window.
            for (std::uint64_t tick = walk_.next_tick(); tick < w.end; tick = walk_.next_tick()) {
                notes.start(tick);
                walk_.take(notes, std::min(tick + walk_.width(), w.end));
                if (notes.size() > 0)
                    out.push_back({notes.first(), notes.size(), tick, notes.span()});
                walk_.adapt(notes.size());
            }
            continue;
        }
        notes.start(w.notes.start);
        notes.add(lead + w.notes.first, w.notes.size, w.notes.span);
        walk_.take(notes, w.end);
        if (notes.size() > 0)
            out.push_back({notes.first(), notes.size(), w.notes.start, notes.span()});
    }
}

}  // namespace vemra::midi
