// The chunk structure of a Standard MIDI File (bare or inside a RIFF RMID wrapper):
// its header fields and where each track chunk lies. Nothing is allocated from a
// length or count read from the file: track chunks are listed only as they are found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "smf/problem.hpp"

namespace vemra::smf {

struct track_chunk {
    std::size_t begin = 0;  // offset of the first event byte
    std::size_t end = 0;    // offset one past the last byte available
    bool cut = false;       // the file ends before the chunk's length
};

struct smf_layout {
    unsigned format = 0;
    unsigned declared_tracks = 0;
    unsigned division = 0;  // ticks per quarter note
    std::vector<track_chunk> tracks;
    std::vector<problem> damage;  // the file is readable in part
};

// Throws unreadable_file when the file cannot be read at all.
smf_layout read_layout(std::span<const std::uint8_t> file);

}  // namespace vemra::smf
