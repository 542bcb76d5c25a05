#include "cli/song_file.hpp"

#include <algorithm>

#include "musicxml/read_score.hpp"

namespace vemra::cli {

namespace {

// Enough to tell the format by, but for long runs of blanks.
constexpr std::size_t first_bytes = 4096;

bool starts_with(std::span<const std::uint8_t> bytes, const char (&tag)[5]) {
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, tag);
}

bool is_blank(std::uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

std::optional<song_format> format_of(std::span<const std::uint8_t> start, bool whole) {
    if (start.empty() && whole) return song_format::empty;
    if (musicxml::looks_like_musicxml(start)) return song_format::musicxml;
    if (starts_with(start, "MThd")) return song_format::midi;
    // A RIFF file of another form than RMID (a WAVE, an AVI) is told by its
    // first 12 bytes.
    if (starts_with(start, "RIFF"))
        return start.size() >= 12 && !starts_with(start.subspan(8), "RMID") ? song_format::neither
                                                                            : song_format::midi;
    if (whole) return song_format::neither;
    // Too short to tell, or blanks (after a byte order mark) that may lead
    // to a '<'.
    if (start.size() < 4) return std::nullopt;
    std::size_t at = 0;
    if (start[0] == 0xef && start[1] == 0xbb && start[2] == 0xbf) at = 3;
    if (std::all_of(start.begin() + static_cast<std::ptrdiff_t>(at), start.end(), is_blank))
        return std::nullopt;
    return song_format::neither;
}

song_file read_song(byte_source& source, std::size_t limit) {
    song_file song;
    read_start(source, song.bytes, first_bytes);
    for (;;) {
        if (const auto format = format_of(song.bytes.bytes(), song.bytes.whole())) {
            song.format = *format;
            if (*format == song_format::midi || *format == song_format::musicxml)
                read_rest(source, song.bytes, limit);
            return song;
        }
        if (song.bytes.size() > limit) throw input_too_large{limit};
        read_start(source, song.bytes, std::min(song.bytes.size() * 2, limit + 1));
    }
}

}  // namespace vemra::cli
