// Decodes the events of one track chunk, one at a time, yielding only what vemra-midi
// uses: note-ons with a velocity above 0 and time and key signatures. Everything else
// is skipped by its length. Decoding stops at the end-of-track event or at the first
// damage, which is kept with its byte offset.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "midi/byte_reader.hpp"
#include "midi/problem.hpp"
#include "midi/smf_layout.hpp"

namespace vemra::midi {

struct track_event {
    enum Kind : std::uint8_t { note_on, time_signature, key_signature };
    std::uint64_t tick = 0;
    Kind kind = note_on;
    std::uint8_t channel = 0;  // 0 to 15, for note_on
    std::uint8_t a = 0;        // note; numerator; sharps (>0) or flats (<0) as two's complement
    std::uint8_t b = 0;        // velocity; power of two of the denominator; 1 for minor
};

class track_decoder {
  public:
    track_decoder(std::span<const std::uint8_t> file, track_chunk chunk)
        : reader_(file.data() + chunk.begin, file.data() + chunk.end, chunk.begin),
          cut_(chunk.cut) {}

    // The next event, or false once the track has ended (cleanly or at damage).
    bool next(track_event& event);

    const std::optional<problem>& damage() const { return damage_; }

  private:
    bool fail(std::string what, std::size_t offset);

    byte_reader reader_;
    std::uint64_t tick_ = 0;
    std::uint8_t status_ = 0;  // running status: the last channel status byte
    bool cut_;
    bool done_ = false;
    std::optional<problem> damage_;
};

}  // namespace vemra::midi
