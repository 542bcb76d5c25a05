// A fast path of the track decoder for the bulk of a track: channel messages
// of two data bytes (note-ons, note-offs, controllers, pitch bends) after a
// delta time below 128, with or without their status byte, and the same
// after a delta time of two bytes.
//
// Why: the plain decoder checks for the end of the track before every byte it
// reads and tells every kind of event apart; most tracks are runs of notes.
// With 4 bytes or more left, an event of this form is read here with no check
// but that of its form. Anything else is read by the plain decoder, which
// also reports damage, so the decoder gives what it gives without this path
// (a test holds it to that).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vemra::smf {

// The four bytes at `p` as one word (a single load), the first in the low
// byte, so that an event's form is told by masks.
inline std::uint32_t event_word(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// Whether the word of an event under the running status is of the common
// form: a one-byte delta time and two data bytes.
inline bool running_common(std::uint32_t word) {
    return (word & 0x808080u) == 0;
}

// Reads an event of the common form at `p`, of which 4 bytes can be read:
// its delta time, status (`status` holds the running status and gets the
// event's) and two data bytes. Returns the bytes it takes, or 0 where the
// event has another form.
inline std::size_t read_common_event(const std::uint8_t* p, std::uint8_t& status,
                                     std::uint32_t& delta, std::uint8_t& d1, std::uint8_t& d2) {
    // The one branch that tells whether a status byte is there becomes a
    // select.
    const std::uint32_t w = event_word(p);
    if (w & 0x80u) return 0;  // a delta time of more than one byte
    const bool has_status = (w & 0x8000u) != 0;
    const std::uint32_t s = has_status ? (w >> 8) & 0xFFu : status;
    const std::uint32_t data = has_status ? w >> 16 : (w >> 8) & 0xFFFFu;
    // Kinds 0x8, 0x9, 0xA, 0xB and 0xE have two data bytes. No running
    // status (a status below 0x80), system messages, and the one-byte program
    // and channel pressure messages are the plain decoder's.
    if (((0x4F00u >> (s >> 4)) & 1u) == 0 || (data & 0x8080u) != 0) return 0;
    delta = w & 0x7Fu;
    status = static_cast<std::uint8_t>(s);
    d1 = static_cast<std::uint8_t>(data);
    d2 = static_cast<std::uint8_t>(data >> 8);
    return has_status ? 4 : 3;
}

// The same for an event whose delta time takes two bytes (below 2^14), at
// `p`, of which 5 bytes can be read. Songs whose rests run past 127 ticks
// (a quarter note or more at most divisions) start many of their events so,
// the note-offs after a held note most of all, and each of them would
// otherwise cost a trip through the plain decoder.
inline std::size_t read_common_event_long_delta(const std::uint8_t* p, std::uint8_t& status,
                                                std::uint32_t& delta, std::uint8_t& d1,
                                                std::uint8_t& d2) {
    if ((p[0] & 0x80u) == 0) return 0;
    // The delta's second byte is read as a delta of one byte.
    const std::size_t n = read_common_event(p + 1, status, delta, d1, d2);
    if (n == 0) return 0;
    delta |= std::uint32_t{p[0] & 0x7Fu} << 7;
    return n + 1;
}

}  // namespace vemra::smf
