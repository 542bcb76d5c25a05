// The notes that the first pass of --score decodes, kept for the second,
// which then draws them without decoding the tracks again.
//
// Why: decoding the tracks takes a good part of each pass. Kept as they are
// met, four bytes a note, the notes cost the first pass a store each and
// the second a load; as whole runs, drawing from them is about 5% quicker on
// real songs than decoding the tracks again, and as quick on a file of a
// million notes. The first pass reads the tracks window by window of 2^16
// ticks, and keeps the notes in one run, in the order it reads them, a note
// as its offset in its window and its number; each track's piece of a
// window is noted, so that the second pass can read each track's notes in
// order. The run is one block written from its start, so that the memory it
// touches is its notes'. The score drawn from them is the one drawn from the
// file, and a test holds it to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "midi/song_input.hpp"

namespace vemra::midi {

class kept_notes {
  public:
    // Room for the notes of the song's tracks, which must outlive this.
    // Throws std::bad_alloc.
    explicit kept_notes(const song_input& song);
    kept_notes(const kept_notes&) = delete;
    kept_notes& operator=(const kept_notes&) = delete;

    // Where the notes of the track in `slot` that lie in the window from
    // `from` go, one note(offset, number) each; done() takes the end back.
    std::uint32_t* open(std::size_t) { return end_; }
    static std::uint32_t note(std::uint64_t offset, std::uint8_t number) {
        return static_cast<std::uint32_t>(offset) << 8 | number;
    }
    // Marks a note kept as a grace note (midi/grace_notes.hpp), found once
    // the notes after it are read: a number has 7 bits, and the eighth says so.
    static void mark_grace(std::uint32_t* record) { *record |= grace_bit; }
    static constexpr std::uint32_t grace_bit = 0x80u;
    void done(std::size_t slot, std::uint64_t from, std::uint32_t* end) {
        if (end == end_) return;
        pieces_.push_back({slot, from, static_cast<std::size_t>(end_ - records_.get()),
                           static_cast<std::size_t>(end - records_.get())});
        end_ = end;
    }

    // Reads the notes of one track in order.
    class reader {
      public:
        // Hands `note(tick, number)` the notes with ticks below `limit`,
        // after those handed before: the grace notes too, unless the reader
        // leaves them out.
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
                    if ((record & grace_bit) != 0 && without_graces_) continue;
                    note(tick, static_cast<std::uint8_t>(record & 0x7Fu));
                }
                at_ = at;
                if (next_ == pieces_.size()) return;
                const piece& p = pieces_[next_++];
                window_ = p.from;
                at_ = records_ + p.first;
                end_ = records_ + p.end;
            }
        }

        // The tick of the next note take() hands out, or UINT64_MAX where
        // none is left.
        std::uint64_t next_tick() {
            for (;;) {
                while (at_ == end_) {
                    if (next_ == pieces_.size()) return UINT64_MAX;
                    const piece& p = pieces_[next_++];
                    window_ = p.from;
                    at_ = records_ + p.first;
                    end_ = records_ + p.end;
                }
                if ((*at_ & grace_bit) == 0 || !without_graces_) return window_ + (*at_ >> 8);
                ++at_;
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
        reader(const std::uint32_t* records, std::span<const piece> pieces, bool without_graces)
            : records_(records), pieces_(pieces), without_graces_(without_graces) {}

        const std::uint32_t* records_;
        std::span<const piece> pieces_;
        std::size_t next_ = 0;
        const std::uint32_t* at_ = nullptr;
        const std::uint32_t* end_ = nullptr;
        std::uint64_t window_ = 0;
        bool without_graces_;
    };

    // Once the first pass is done: the reader of the track in `slot`, which
    // leaves the grace notes out where asked.
    reader notes(std::size_t slot, bool without_graces);

  private:
    using piece = reader::piece;

    std::span<const std::size_t> tracks_;
    // Not set until written: the notes are written before they are read. A
    // large block is laid out for huge pages (os::allocate_large): fresh
    // memory costs a page fault a page, which for the million-note file made
    // a whole run 15% slower.
    struct release {
        void operator()(std::uint32_t* records) const;
    };
    std::unique_ptr<std::uint32_t, release> records_;
    std::uint32_t* end_;
    std::vector<piece> pieces_;  // in the order they were kept
    // The pieces of each track in order, and where each track's begin.
    std::vector<piece> by_slot_;
    std::vector<std::size_t> slot_starts_;
};

}  // namespace vemra::midi
