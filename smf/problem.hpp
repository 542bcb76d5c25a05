// What is wrong with a file, and where.
#pragma once

#include <cstddef>
#include <string>

namespace vemra::smf {

struct problem {
    std::string what;
    std::size_t offset = 0;  // byte offset in the whole file
};

// "what at byte offset N"
std::string describe(const problem& found);

// Thrown when a file cannot be read at all: it is not MIDI, or its header
// is beyond use.
struct unreadable_file {
    problem why;
};

}  // namespace vemra::smf
