// Runs the converter in-process on a text, for tests.
#pragma once

#include <string>
#include <vector>

#include "driver/vemra.hpp"
#include "io/memory_io.hpp"

namespace vemra::test {

struct outcome {
    int status;
    std::string out;
    std::string err;
};

inline outcome run_core(const std::vector<std::string>& args, const std::string& input,
                        std::size_t read_chunk = 1 << 20) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    string_source in(input, read_chunk);
    string_sink out;
    string_sink err;
    const int status = run(argv, in, out, err);
    return {status, out.text, err.text};
}

// Lines of a score, each 62 columns and CR LF.
inline const std::string blank =
    "                    | | | | |   | | | | |                     \r\n";
inline const std::string bar = ". . . . . . . . . . +-+-+-F-+---+-G-+-+-+ . . . . . . . . . . \r\n";

// A row with `mark` at each of `columns`.
inline std::string row_with(std::initializer_list<std::pair<int, char>> marks) {
    std::string line = blank;
    for (auto [column, mark] : marks) line[static_cast<std::size_t>(column)] = mark;
    return line;
}

}  // namespace vemra::test
