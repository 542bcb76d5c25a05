// The command line of vemra-midi.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vemra::midi {

struct CliOptions {
    std::vector<unsigned> tracks;     // numbered from 1, sorted, no repeats; empty: all
    std::array<bool, 16> channels{};  // by channel index 0 to 15
    bool some_channels = false;       // false: every channel
    bool no_drums = false;
    int transpose = 0;
    bool print_options = false;
    bool help = false;
    bool version = false;
    std::string file = "-";
};

struct CliParse {
    std::optional<std::string> error;  // what is wrong with the command line
    CliOptions options;
};

CliParse parse_cli(std::span<const std::string> args);

extern const std::string_view usage_text;

}  // namespace vemra::midi
