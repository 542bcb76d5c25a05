// Random option lists and input through the whole converter, held to the row-by-row model: the
// plain event loop, and the fast one at every level. The first byte gives the number of arguments
// (0 to 5), each ended by a NUL; the rest is standard input. Output stops at a limit, as a full
// disk would stop it, so no input can run for long.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/convert.hpp"
#include "io/memory_stream.hpp"
#include "testing/reference_model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t limit = 1 << 16;
    const char* at = reinterpret_cast<const char*>(data);
    const char* end = at + size;
    std::vector<std::string> args;
    if (at < end) {
        for (int count = static_cast<unsigned char>(*at++) % 6; count > 0 && at < end; --count) {
            std::string arg;
            while (at < end && *at != '\0') arg += *at++;
            if (at < end) ++at;
            args.push_back(arg);
        }
    }
    const std::string input(at, end);

    const vemra::reference::outcome expected = vemra::reference::run(args, input, limit);
    // The plain event loop, and the fast one with every scanner that runs
    // here.
    std::vector<vemra::loop_choice> loops{{false, vemra::vector_level::portable}};
    for (const vemra::vector_level level : vemra::runnable_vector_levels())
        loops.push_back({true, level});
    for (const vemra::loop_choice& loop : loops) {
        // Short reads when the input's length says so, to vary the blocks.
        vemra::string_source in(input, input.size() % 3 == 0 ? 1 + input.size() % 97 : 1 << 20);
        vemra::string_sink out(limit);
        vemra::string_sink err;
        const int status = vemra::run(args, in, out, err, loop);
        if (out.text != expected.out) std::abort();
        if (status != (expected.cut ? 1 : expected.status)) std::abort();
    }
    return 0;
}
