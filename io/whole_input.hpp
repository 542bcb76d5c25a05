// Reads a whole source into memory: a MIDI file is read once, whole, before
// any of it is looked at.
#pragma once

#include <cstdint>
#include <vector>

#include "io/byte_stream.hpp"

namespace vemra {

// Every byte up to the end of input; throws io_failure (reading).
std::vector<std::uint8_t> read_whole(byte_source& source);

}  // namespace vemra
