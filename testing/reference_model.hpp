// A plain, row-by-row model of the converter, written for clarity rather
// than speed: every row and every bar test is worked out with divisions, and
// input is taken one character at a time. Tests and the fuzzer hold the real
// converter to it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemra::reference {

struct outcome {
    int status = 0;
    std::string out;
    std::string err;
    bool cut = false;  // output reached the limit; `out` holds its first bytes
};

outcome run(const std::vector<std::string>& args, std::string_view input,
            std::size_t out_limit = static_cast<std::size_t>(-1));

}  // namespace vemra::reference
