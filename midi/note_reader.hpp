// A track's events for the windowed passes of --score, read a window of
// ticks at a time.
//
// Why: the track decoder's `next` hands out one event per call, and the
// caller keeps it until its window comes; with two passes over a million
// notes that costs more than the reading does. Here the bulk of a track, the
// runs of common channel messages, is read in the decoder's own loop
// (`track_decoder::quick_notes`), with each note-on handed straight to the
// caller's code, and everything else through `next`. What is handed out,
// and the damage, are the decoder's; a test holds the reader to it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "smf/problem.hpp"
#include "smf/smf_layout.hpp"
#include "smf/tick_scale.hpp"
#include "smf/track_decoder.hpp"

namespace vemra::midi {

class note_reader {
  public:
    static constexpr std::uint64_t done = UINT64_MAX;

    // Reads the events of `chunk` that a track decoder with `extras`
    // (no_extras or texts) hands out, at ticks scaled by `scale`, which must
    // outlive the reader.
    note_reader(std::span<const std::uint8_t> file, track_chunk chunk, unsigned extras,
                const tick_scale& scale)
        : scale_(scale), decoder_(file, chunk, extras) {}

    // Reads the events whose scaled tick is below `to`, in track order:
    // each note-on (the decoder's track_event::note_on) as notes(tick,
    // channel, note), every other event handed out as others(event, tick),
    // with the tick scaled. Returns the scaled tick of the next event, which
    // no event left is before, or `done` once the track has ended.
    template <typename Notes, typename Others>
    std::uint64_t read_until(std::uint64_t to, Notes&& notes, Others&& others) {
        // Most files keep their ticks: the loop is made once for them with
        // no scaling at all.
        return scale_.scales() ? read<true>(to, notes, others) : read<false>(to, notes, others);
    }

    // The damage that ended the track, once it has ended.
    const std::optional<problem>& damage() const { return decoder_.damage(); }

  private:
    // The first unscaled tick whose scaled tick is `to` or more.
    std::uint64_t unscaled_limit(std::uint64_t to) const;
    template <bool scales, typename Notes, typename Others>
    std::uint64_t read(std::uint64_t to, Notes& notes, Others& others);

    const tick_scale& scale_;
    track_decoder decoder_;
    track_event next_;       // an event `next` read ahead
    bool next_set_ = false;  // whether next_ waits to be handed out
    bool live_ = true;       // until the track has ended
};

inline std::uint64_t note_reader::unscaled_limit(std::uint64_t to) const {
    // Scaling keeps the order of ticks: the ticks below the limit are those
    // that scale below `to`.
    std::uint64_t low = 0, high = UINT64_MAX;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (scale_(middle) >= to) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return scale_(low) >= to ? low : UINT64_MAX;
}

template <bool scales, typename Notes, typename Others>
std::uint64_t note_reader::read(std::uint64_t to, Notes& notes, Others& others) {
    const std::uint64_t limit = scales ? unscaled_limit(to) : to;
    const auto scaled = [this](std::uint64_t tick) { return scales ? scale_(tick) : tick; };
    while (live_) {
        if (next_set_) {
            if (next_.tick >= limit) return scaled(next_.tick);
            next_set_ = false;
            if (next_.kind == track_event::note_on) {
                notes(scaled(next_.tick), next_.channel, next_.number);
            } else {
                others(next_, scaled(next_.tick));
            }
        }
        std::uint64_t next_tick = 0;
        const bool reached = decoder_.quick_notes(
            limit, SIZE_MAX, next_tick,
            [&](std::uint64_t tick, std::uint32_t status, std::uint32_t note, bool on) {
                if (on)
                    notes(scaled(tick), static_cast<std::uint8_t>(status & 0x0Fu),
                          static_cast<std::uint8_t>(note));
            });
        if (reached) return scaled(next_tick);
        live_ = next_set_ = decoder_.next(next_);
    }
    return done;
}

}  // namespace vemra::midi
