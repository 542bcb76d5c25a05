// The chunk structure of a Standard MIDI File (bare or inside a RIFF RMID wrapper):
// its header fields and where each track chunk lies. Nothing is allocated from a
// length or count read from the file: track chunks are listed only as they are found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "midi/problem.hpp"

namespace vemra::midi {

struct TrackChunk {
    std::size_t begin = 0;  // offset of the first event byte
    std::size_t end = 0;    // offset one past the last byte available
    bool cut = false;       // the file ends before the chunk's length
};

struct SmfLayout {
    unsigned format = 0;
    unsigned declared_tracks = 0;
    unsigned division = 0;  // ticks per quarter note
    std::vector<TrackChunk> tracks;
    std::vector<Problem> damage;  // the file is readable in part
};

struct LayoutResult {
    std::optional<Problem> fatal;  // set when the file cannot be read at all
    SmfLayout layout;
};

LayoutResult read_layout(std::span<const std::uint8_t> file);

}  // namespace vemra::midi
