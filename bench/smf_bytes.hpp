// What the benchmarks' generators write a Standard MIDI File with, and its
// copiers read one with: numbers in its two encodings, the header, a track
// chunk, and the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace vemra::bench {

using bytes = std::vector<std::uint8_t>;

inline void put_varlen(bytes& out, std::uint32_t value) {
    std::uint8_t digits[4];
    int n = 0;
    do {
        digits[n++] = value & 0x7Fu;
        value >>= 7;
    } while (value != 0 && n < 4);
    while (n-- > 0) out.push_back(static_cast<std::uint8_t>(digits[n] | (n > 0 ? 0x80u : 0u)));
}

// A number of `count` bytes, most significant first, at `at`.
inline std::uint32_t read_be(const bytes& in, std::size_t at, int count) {
    std::uint32_t value = 0;
    while (count-- > 0) value = (value << 8) | in[at++];
    return value;
}

// A variable-length number from `at` (moved past it), before `end`; none
// where it runs past `end` or past 4 bytes.
inline std::optional<std::uint32_t> read_varlen(const bytes& in, std::size_t& at, std::size_t end) {
    std::uint32_t value = 0;
    for (int n = 0; n < 4; ++n) {
        if (at >= end) return std::nullopt;
        const std::uint8_t b = in[at++];
        value = (value << 7) | (b & 0x7Fu);
        if ((b & 0x80u) == 0) return value;
    }
    return std::nullopt;
}

inline void put_be(bytes& out, std::uint32_t value, int count) {
    while (count-- > 0) out.push_back(static_cast<std::uint8_t>(value >> (8 * count)));
}

inline void put_tag(bytes& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// The header chunk, at 96 ticks a quarter note.
inline void put_header(bytes& file, std::uint32_t format, std::uint32_t tracks) {
    put_tag(file, "MThd");
    put_be(file, 6, 4);
    put_be(file, format, 2);
    put_be(file, tracks, 2);
    put_be(file, 96, 2);
}

// `events` as a track chunk, ended by its end-of-track event.
inline void put_track(bytes& file, bytes events) {
    const std::uint8_t end[] = {0, 0xFF, 0x2F, 0};
    events.insert(events.end(), std::begin(end), std::end(end));
    put_tag(file, "MTrk");
    put_be(file, static_cast<std::uint32_t>(events.size()), 4);
    file.insert(file.end(), events.begin(), events.end());
}

// Writes `file` to `path`: 0, or 1 with the reason on standard error.
inline int write_file(const char* path, const bytes& file) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}

}  // namespace vemra::bench
