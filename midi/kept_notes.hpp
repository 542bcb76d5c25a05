// The notes that the first pass of --score decodes, kept for the second,
// which then draws them without decoding the tracks again.
//
// Why: decoding the tracks takes a good part of each pass. Kept as they are
// met, four bytes a note, the notes cost the first pass a store each and
// the second a load. The first pass reads the tracks window by window of
// 2^16 ticks, each thread of it its own tracks, and keeps each thread's
// notes in one run, in the order it reads them, a note as its offset in its
// window and its number; each track's piece of a window is noted, so that
// the second pass can read each track's notes in order. A run is one block
// written from its start, so that the memory a run touches is its notes'.
// The score drawn from them is the one drawn from the file, and a test holds
// it to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "smf/smf_layout.hpp"

namespace vemra::midi {

class kept_notes {
  public:
    // For `tracks` (the file's indices), which must outlive this; no room
    // yet.
    kept_notes(const smf_layout& layout, std::span<const std::size_t> tracks);
    kept_notes(const kept_notes&) = delete;
    kept_notes& operator=(const kept_notes&) = delete;
    ~kept_notes();

    // Room for the notes of the tracks in slots `first` to `end` (their
    // places in `tracks`), which one thread keeps: false where there is no
    // memory for it, and then complete() is false.
    bool make_room(std::size_t first, std::size_t end);
    // Whether every slot had room.
    bool complete() const { return complete_; }

    // Where the notes of the track in `slot` that lie in the window from
    // `from` go, one note(offset, number) each; done() takes the end back.
    std::uint32_t* open(std::size_t slot) { return runs_[run_of_[slot]].end; }
    static std::uint32_t note(std::uint64_t offset, std::uint8_t number) {
        return static_cast<std::uint32_t>(offset) << 8 | number;
    }
    void done(std::size_t slot, std::uint64_t from, std::uint32_t* end) {
        run& r = runs_[run_of_[slot]];
        if (end == r.end) return;
        r.pieces.push_back({slot, from, static_cast<std::size_t>(r.end - r.first),
                            static_cast<std::size_t>(end - r.first)});
        r.end = end;
    }

    // Reads the notes of one track in order.
    class reader {
      public:
        // Hands `note(tick, number)` the notes with ticks below `limit`,
        // after those handed before.
        template <typename Note>
        void take(std::uint64_t limit, Note&& note) {
            for (;;) {
                // The place in locals: `note` stores bytes, which could
                // change the members for all the compiler knows, so that each
                // note would wait on a store and a load of the place.
                const std::uint32_t* at = at_;
                const std::uint32_t* const end = end_;
                const std::uint64_t window = window_;
                for (; at != end; ++at) {
                    const std::uint32_t record = *at;
                    const std::uint64_t tick = window + (record >> 8);
                    if (tick >= limit) {
                        at_ = at;
                        return;
                    }
                    note(tick, static_cast<std::uint8_t>(record & 0xFFu));
                }
                at_ = at;
                if (next_ == pieces_.size()) return;
                const piece& p = pieces_[next_++];
                window_ = p.from;
                at_ = records_ + p.first;
                end_ = records_ + p.end;
            }
        }

      private:
        friend class kept_notes;
        struct piece {
            std::size_t slot;
            std::uint64_t from;  // the window's first tick
            std::size_t first;   // where its notes begin and end in the run
            std::size_t end;
        };
        reader(const std::uint32_t* records, std::span<const piece> pieces)
            : records_(records), pieces_(pieces) {}

        const std::uint32_t* records_;
        std::span<const piece> pieces_;
        std::size_t next_ = 0;
        const std::uint32_t* at_ = nullptr;
        const std::uint32_t* end_ = nullptr;
        std::uint64_t window_ = 0;
    };

    // Once the first pass is done: the reader of the track in `slot`.
    reader notes(std::size_t slot);

  private:
    using piece = reader::piece;
    struct run {
        std::uint32_t* first = nullptr;
        std::uint32_t* end = nullptr;
        std::vector<piece> pieces;  // in the order they were kept
    };

    const smf_layout& layout_;
    std::span<const std::size_t> tracks_;
    std::vector<run> runs_;
    std::vector<std::size_t> run_of_;  // by slot
    bool complete_ = true;
    // The pieces of each track in order, and where each track's begin.
    std::vector<piece> by_slot_;
    std::vector<std::size_t> slot_starts_;
};

}  // namespace vemra::midi
