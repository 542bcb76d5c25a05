// A track's events for the windowed passes of --score, read in a tight loop
// a window of ticks at a time.
//
// Why: the track decoder hands out one event per call, and each call loads
// and stores its place in the track, its running status and its tick; with
// two passes over a million notes that costs more than the reading does.
// Here a window's events are read with the place, status and tick in
// locals, and each note-on goes straight to the caller's code.
//
// Only well-formed events of the forms most tracks are made of are read
// here: a delta time, then a channel message, a meta event or a sysex event
// whose length is one byte. This repeats the track decoder's reading of
// those forms (and what it hands out of them). Anything else, damage
// included, is left to the track decoder: the reader starts one over the
// whole track, passes over the events it has handed out already, and reads
// the rest of the track through it, so what is handed out, and the damage,
// are the decoder's. A test holds the reader to the decoder.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "midi/problem.hpp"
#include "midi/smf_layout.hpp"
#include "midi/tick_scale.hpp"
#include "midi/track_decoder.hpp"

namespace vemra::midi {

class note_reader {
  public:
    static constexpr std::uint64_t done = UINT64_MAX;

    // Reads the events of `chunk` that a track decoder with `extras`
    // (no_extras or texts) hands out, at ticks scaled by `scale`, which must
    // outlive the reader.
    note_reader(std::span<const std::uint8_t> file, track_chunk chunk, unsigned extras,
                const tick_scale& scale)
        : file_(file),
          chunk_(chunk),
          extras_(extras),
          scale_(scale),
          at_(file.data() + chunk.begin),
          end_(file.data() + chunk.end) {}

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
    const std::optional<problem>& damage() const {
        static const std::optional<problem> none;
        return decoder_ ? decoder_->damage() : none;
    }

  private:
    // The bits `bits` of byte `at` of a word of four bytes read from memory.
    static constexpr std::uint32_t byte_at(unsigned at, std::uint32_t bits) {
        return bits << (std::endian::native == std::endian::little ? 8 * at : 24 - 8 * at);
    }
    // The first unscaled tick whose scaled tick is `to` or more.
    std::uint64_t unscaled_limit(std::uint64_t to) const;
    void hand_over();
    template <bool scales, typename Notes, typename Others>
    std::uint64_t read(std::uint64_t to, Notes& notes, Others& others);

    std::span<const std::uint8_t> file_;
    track_chunk chunk_;
    unsigned extras_;
    const tick_scale& scale_;
    const std::uint8_t* at_;    // the next event
    const std::uint8_t* end_;   // the end of the chunk
    std::uint64_t tick_ = 0;    // unscaled, of the last event read
    std::uint8_t status_ = 0;   // the running status
    std::uint64_t handed_ = 0;  // events handed out, as the decoder counts them
    bool ended_ = false;        // cleanly, at the end-of-track event that ends the chunk
    // From the first event not read here on: the decoder and its next event.
    std::optional<track_decoder> decoder_;
    track_event next_;
    bool next_live_ = false;
};

inline std::uint64_t note_reader::unscaled_limit(std::uint64_t to) const {
    if (!scale_.scales()) return to;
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

inline void note_reader::hand_over() {
    decoder_.emplace(file_, chunk_, extras_);
    track_event skipped;
    for (std::uint64_t i = 0; i < handed_; ++i) decoder_->next(skipped);
    next_live_ = decoder_->next(next_);
}

template <bool scales, typename Notes, typename Others>
std::uint64_t note_reader::read(std::uint64_t to, Notes& notes, Others& others) {
    if (!decoder_) {
        if (ended_) return done;
        const std::uint64_t limit = scales ? unscaled_limit(to) : to;
        auto scaled = [&](std::uint64_t tick) { return scales ? scale_(tick) : tick; };
        const std::uint8_t* p = at_;
        const std::uint8_t* const end = end_;
        std::uint64_t tick = tick_;
        std::uint8_t status = status_;
        std::uint64_t handed = handed_;
        bool ended = false;
        std::uint64_t stopped_at = done;
        // Every pass reads one whole event or leaves the loop before it.
        while (end - p >= 4) {
            // The bulk of most tracks first: channel messages of two data
            // bytes (kinds 0x8, 0x9, 0xA, 0xB and 0xE) under the running
            // status, after a delta below 128: three bytes, read as a word
            // of four. Their status is the loop's.
            if ((0x4F00u >> (status >> 4)) & 1u) {
                const std::uint32_t velocity = (status & 0xF0u) == 0x90 ? byte_at(2, 0x7F) : 0;
                const auto channel = static_cast<std::uint8_t>(status & 0x0Fu);
                for (const std::uint8_t* const stop = end - 3; p < stop; p += 3) {
                    std::uint32_t word;
                    std::memcpy(&word, p, sizeof word);
                    if (word & (byte_at(0, 0x80) | byte_at(1, 0x80) | byte_at(2, 0x80))) break;
                    const std::uint64_t when = tick + p[0];
                    if (when >= limit) break;
                    tick = when;
                    if (word & velocity) {
                        ++handed;
                        notes(scaled(when), channel, p[1]);
                    }
                }
            }
            if (end - p < 4) break;
            std::uint32_t delta = p[0];
            std::ptrdiff_t at = 1;
            if (delta & 0x80u) {
                // A delta of up to 4 bytes, with room for the longest event
                // read here after it.
                if (end - p < 8) break;
                delta &= 0x7Fu;
                while (at < 4 && (p[at - 1] & 0x80u)) delta = (delta << 7) | (p[at++] & 0x7Fu);
                if (p[at - 1] & 0x80u) break;
            }
            const std::uint64_t when = tick + delta;
            if (when >= limit) {
                stopped_at = when;
                break;
            }
            std::uint8_t s = p[at];
            if (s >= 0xF0) {
                // A meta event (FF, its type, a length) or a sysex event
                // (F0 or F7, a length) whose length is one byte.
                const bool meta = s == 0xFF;
                const std::ptrdiff_t length_at = at + (meta ? 2 : 1);
                if (!(meta || s == 0xF0 || s == 0xF7) || end - p <= length_at ||
                    (p[length_at] & 0x80u))
                    break;
                const std::uint8_t length = p[length_at];
                const std::uint8_t* const data = p + length_at + 1;
                if (end - data < length) break;
                const std::uint8_t type = meta ? p[at + 1] : 0;
                // Whatever follows an end-of-track event in the chunk is the
                // decoder's to look at.
                if (type == 0x2F && data + length != end) break;
                p = data + length;
                tick = when;
                if (!meta) continue;  // sysex: the running status is kept
                if (type == 0x2F) {
                    ended = true;
                    break;
                }
                track_event e;
                e.tick = when;
                if ((type == 0x58 || type == 0x59) && length >= 2) {
                    e.kind =
                        type == 0x58 ? track_event::time_signature : track_event::key_signature;
                    e.a = data[0];
                    e.b = data[1];
                } else if ((type == 0x05 || type == 0x01) && (extras_ & texts) != 0) {
                    e.kind = type == 0x05 ? track_event::lyric : track_event::text;
                    e.text_at = static_cast<std::size_t>(data - file_.data());
                    e.text_size = length;
                } else {
                    continue;
                }
                ++handed;
                others(e, scaled(when));
                continue;
            }
            if (s & 0x80u) {
                ++at;
            } else if (status == 0) {
                break;  // a data byte without a running status: damage
            } else {
                s = status;
            }
            const unsigned kind = s & 0xF0u;
            const bool one = kind == 0xC0 || kind == 0xD0;
            const std::uint8_t d1 = p[at];
            const std::uint8_t d2 = one ? 0 : p[at + 1];
            if ((d1 | d2) & 0x80u) break;  // damage
            status = s;
            p += at + (one ? 1 : 2);
            tick = when;
            if (kind == 0x90 && d2 != 0) {
                ++handed;
                notes(scaled(when), static_cast<std::uint8_t>(s & 0x0Fu), d1);
            }
        }
        at_ = p;
        tick_ = tick;
        status_ = status;
        handed_ = handed;
        if (ended) {
            ended_ = true;
            return done;
        }
        if (stopped_at != done) return scale_(stopped_at);
        hand_over();
    }
    for (; next_live_; next_live_ = decoder_->next(next_)) {
        const std::uint64_t tick = scale_(next_.tick);
        if (tick >= to) return tick;
        if (next_.kind == track_event::note_on) {
            notes(tick, next_.channel, next_.a);
        } else {
            others(next_, tick);
        }
    }
    return done;
}

}  // namespace vemra::midi
