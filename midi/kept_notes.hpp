// The notes that the first pass of --score decodes, kept for the second,
// which then draws them without decoding the tracks again.
//
// Why: decoding the tracks takes about half of each pass. Kept as they are
// met, four bytes a note, the notes cost the first pass a store each and
// the second pass a load. Each track's notes are kept in its own run, in
// track order, a note as its offset in the first pass's window of 2^16
// ticks and its number; where a track's notes enter a window, a mark that
// holds the window goes first. The score drawn from them is the one drawn
// from the file, and a test holds it to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "midi/smf_layout.hpp"

namespace vemra::midi {

class kept_notes {
  public:
    static constexpr unsigned window_bits = 16;

    // Room for the notes of `tracks` (the file's indices): null where there
    // is no memory for it.
    static std::unique_ptr<kept_notes> make(const smf_layout& layout,
                                            std::span<const std::size_t> tracks);
    kept_notes(const kept_notes&) = delete;
    kept_notes& operator=(const kept_notes&) = delete;
    ~kept_notes();

    // Where the notes of the track in `slot` (its place in `tracks`) that
    // lie in the window from `from` (a multiple of 2^16 ticks, below 2^31)
    // go, one note(offset, number) each; done() takes the end back.
    std::uint32_t* open(std::size_t slot, std::uint64_t from) {
        std::uint32_t* at = tracks_[slot].end;
        *at = static_cast<std::uint32_t>(from >> window_bits) << 8 | mark;
        return at + 1;
    }
    static std::uint32_t note(std::uint64_t offset, std::uint8_t number) {
        return static_cast<std::uint32_t>(offset) << 8 | number;
    }
    // The notes end at `end`; a window that got none loses its mark.
    void done(std::size_t slot, std::uint32_t* end) {
        tracks_[slot].end = end - 1 == tracks_[slot].end ? end - 1 : end;
    }

    // Reads the notes of one track in order.
    class reader {
      public:
        // Hands `note(tick, number)` the notes with ticks below `limit`,
        // after those handed before.
        template <typename Note>
        void take(std::uint64_t limit, Note&& note) {
            for (; at_ != end_; ++at_) {
                const std::uint32_t r = *at_;
                if ((r & 0xFFu) == mark) {
                    window_ = std::uint64_t{r >> 8} << window_bits;
                    continue;
                }
                const std::uint64_t tick = window_ + (r >> 8);
                if (tick >= limit) return;
                note(tick, static_cast<std::uint8_t>(r & 0xFFu));
            }
        }

      private:
        friend class kept_notes;
        reader(const std::uint32_t* at, const std::uint32_t* end) : at_(at), end_(end) {}

        const std::uint32_t* at_;
        const std::uint32_t* end_;
        std::uint64_t window_ = 0;
    };
    reader notes(std::size_t slot) const { return {tracks_[slot].first, tracks_[slot].end}; }

  private:
    kept_notes() = default;

    // Note numbers are below 128.
    static constexpr std::uint32_t mark = 0xFF;

    struct run {
        std::uint32_t* first;
        std::uint32_t* end;
    };
    std::uint32_t* block_ = nullptr;
    std::vector<run> tracks_;
};

}  // namespace vemra::midi
