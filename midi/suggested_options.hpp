// The vemra options that fit a file: -T from its division, -B and -D from a time
// signature at tick 0, -K from its first key signature.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "midi/problem.hpp"
#include "midi/smf_layout.hpp"

namespace vemra::midi {

struct suggested_options {
    std::string line;                                     // e.g. "-T96 -B3 -D4 -K-2", no newline
    std::vector<std::pair<std::size_t, problem>> damage;  // by track index
};

// `tracks` are the indices of the tracks whose signatures count, in file order.
suggested_options suggest_options(std::span<const std::uint8_t> file, const smf_layout& layout,
                                  std::span<const std::size_t> tracks);

}  // namespace vemra::midi
