// The lines of a score as tests expect them: each 62 columns and CR LF.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace vemra::test {

inline const std::string blank =
    "                    | | | | |   | | | | |                     \r\n";
inline const std::string bar = ". . . . . . . . . . +-+-+-F-+---+-G-+-+-+ . . . . . . . . . . \r\n";

// A row with each mark at its column.
inline std::string row_with(std::initializer_list<std::pair<int, char>> marks) {
    std::string line = blank;
    for (auto [column, mark] : marks) line[static_cast<std::size_t>(column)] = mark;
    return line;
}

}  // namespace vemra::test
