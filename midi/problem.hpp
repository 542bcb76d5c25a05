// What is wrong with a file, and where.
#pragma once

#include <cstddef>
#include <string>

namespace vemra::midi {

struct Problem {
    std::string what;
    std::size_t offset = 0;  // byte offset in the whole file
};

// "what at byte offset N"
std::string describe(const Problem& problem);

}  // namespace vemra::midi
