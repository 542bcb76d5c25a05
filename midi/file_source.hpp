// Reads a whole file, or standard input for "-", into memory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vemra::midi {

struct Loaded {
    std::vector<std::uint8_t> bytes;
    std::optional<std::string> error;  // why the file could not be read
};

using Loader = std::function<Loaded(const std::string& name)>;

Loaded load_file(const std::string& name);

}  // namespace vemra::midi
