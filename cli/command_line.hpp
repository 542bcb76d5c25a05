// The command line of vemra-midi.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plan/score_overrides.hpp"

namespace vemra::midi {

struct command_line {
    std::vector<unsigned> tracks;     // numbered from 1, sorted, no repeats; empty: all
    std::vector<std::string> parts;   // --part: a MusicXML score's parts by number or name
    std::array<bool, 16> channels{};  // by channel index 0 to 15
    bool some_channels = false;       // false: every channel
    bool no_drums = false;
    int transpose = 0;
    bool print_options = false;
    bool score = false;
    bool list = false;      // --list: the table of the tracks
    bool textconv = false;  // --textconv: the score for git, which reads it as text
    bool drums = false;     // --score: draw channel 10 too
    bool held = false;      // --score: show held notes
    // The margin of the score (staff/score_margin.hpp).
    bool plain = false;  // --plain: the score with nothing in its margin
    unsigned verse = 0;  // --verse N: only the Nth verse of the words; 0: all
    score_overrides overrides;
    bool help = false;
    bool version = false;
    std::string file = "-";
};

// Thrown for a command line that is wrong; says what is wrong with it.
struct command_line_error {
    std::string what;
};

// Throws command_line_error.
command_line parse_command_line(std::span<const std::string> args);

extern const std::string_view help_text;

}  // namespace vemra::midi
