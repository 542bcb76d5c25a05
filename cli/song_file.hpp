// A song file read in proportion to what it is: its first bytes tell its
// format, and only a MIDI file or a MusicXML score is read on, whole, up to
// a size that no song reaches. Any other file is refused on its first bytes,
// however large it is or endless (/dev/zero).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "io/byte_stream.hpp"
#include "io/whole_input.hpp"

namespace vemra::cli {

enum class song_format {
    empty,
    midi,      // MThd, or a RIFF file of form RMID (or too short to tell)
    musicxml,  // XML, or a zip archive
    neither,   // only the first bytes are read
};

// The most a song file is read to: songs are kilobytes, scores a few
// megabytes.
inline constexpr std::size_t largest_song = std::size_t{256} << 20;
inline constexpr const char* largest_song_text = "256 MiB";

// The format that the first bytes of a file show; nullopt where they show
// none yet and more of the file is to come (blanks before an XML document's
// first '<').
std::optional<song_format> format_of(std::span<const std::uint8_t> start, bool whole);

struct song_file {
    byte_block bytes;  // whole for midi and musicxml; the first bytes for neither
    song_format format = song_format::empty;
};

// Throws io_failure (reading), and input_too_large past `limit` bytes.
song_file read_song(byte_source& source, std::size_t limit = largest_song);

}  // namespace vemra::cli
