// A tiny writer of Standard MIDI Files for the tests: byte-exact, so damaged files are
// as easy to make as sound ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vemra::test {

using midi_bytes = std::vector<std::uint8_t>;

inline midi_bytes varlen(std::uint32_t value) {
    midi_bytes out{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7) out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

inline void append(midi_bytes& out, const midi_bytes& more) {
    // A byte at a time: g++ 12's link-time inlining of the range insert
    // warns of a copy out of an empty vector that never runs.
    out.reserve(out.size() + more.size());
    for (const std::uint8_t b : more) out.push_back(b);
}

inline void append_be(midi_bytes& out, std::uint32_t value, int bytes) {
    while (bytes-- > 0) out.push_back(static_cast<std::uint8_t>(value >> (8 * bytes)));
}

// Events of a track, each written with a delta time before it.
class track_writer {
  public:
    // Any bytes, as they are (running-status data, damage).
    track_writer& raw(std::initializer_list<int> bytes) {
        for (int b : bytes) bytes_.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    track_writer& delta(std::uint32_t ticks) {
        append(bytes_, varlen(ticks));
        return *this;
    }
    // A note-on with its own status byte; channel 1 to 16.
    track_writer& on(std::uint32_t ticks, int channel, int note, int velocity = 64) {
        return delta(ticks).raw({0x90 | (channel - 1), note, velocity});
    }
    track_writer& off(std::uint32_t ticks, int channel, int note) {
        return delta(ticks).raw({0x80 | (channel - 1), note, 0});
    }
    track_writer& meta(std::uint32_t ticks, int type, const midi_bytes& data) {
        delta(ticks).raw({0xFF, type});
        append(bytes_, varlen(static_cast<std::uint32_t>(data.size())));
        append(bytes_, data);
        return *this;
    }
    track_writer& time_signature(std::uint32_t ticks, int numerator, int power) {
        return meta(
            ticks, 0x58,
            {static_cast<std::uint8_t>(numerator), static_cast<std::uint8_t>(power), 24, 8});
    }
    track_writer& key_signature(std::uint32_t ticks, int sharps) {
        return meta(ticks, 0x59, {static_cast<std::uint8_t>(sharps), 0});
    }
    track_writer& end(std::uint32_t ticks = 0) { return meta(ticks, 0x2F, {}); }

    const midi_bytes& bytes() const { return bytes_; }

  private:
    midi_bytes bytes_;
};

inline midi_bytes chunk(std::string_view tag, const midi_bytes& body) {
    midi_bytes out(tag.begin(), tag.end());
    append_be(out, static_cast<std::uint32_t>(body.size()), 4);
    append(out, body);
    return out;
}

inline midi_bytes header(int format, int tracks, int division = 96) {
    midi_bytes body;
    append_be(body, static_cast<std::uint32_t>(format), 2);
    append_be(body, static_cast<std::uint32_t>(tracks), 2);
    append_be(body, static_cast<std::uint32_t>(division), 2);
    return chunk("MThd", body);
}

inline midi_bytes smf(int format, const std::vector<track_writer>& tracks, int division = 96) {
    midi_bytes out = header(format, static_cast<int>(tracks.size()), division);
    for (const track_writer& t : tracks) append(out, chunk("MTrk", t.bytes()));
    return out;
}

// The RIFF RMID wrapper: a data chunk holding the SMF, after an odd-sized chunk that
// needs its pad byte.
inline midi_bytes rmid(const midi_bytes& smf_bytes) {
    midi_bytes body{'R', 'M', 'I', 'D'};
    auto le_chunk = [&body](std::string_view tag, const midi_bytes& data) {
        body.insert(body.end(), tag.begin(), tag.end());
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
        append(body, data);
        if (data.size() % 2) body.push_back(0);
    };
    le_chunk("LIST", {'I', 'N', 'F', 'O', 'x'});
    le_chunk("data", smf_bytes);
    midi_bytes out{'R', 'I', 'F', 'F'};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(body.size() >> (8 * i)));
    append(out, body);
    return out;
}

}  // namespace vemra::test
