// The whole converter, callable in-process: arguments and streams in, exit
// status out.
#pragma once

#include <span>
#include <string>

#include "io/byte_stream.hpp"
#include "text/vector_level.hpp"

namespace vemra {

// `args` are the arguments after the program name. Reads event lines from
// `in`, writes the score to `out` and messages to `err`; returns the exit
// status.
int run(std::span<const std::string> args, byte_source& in, byte_sink& out, byte_sink& err);

// How the event loop runs: the fast way (converter/fast_loop.hpp) with the
// scanner of `level`, where the settings allow it, or else the plain way,
// which the fast way is held to. By default the fast way runs where the
// processor has a vector level: with the portable scanner, a byte at a time,
// it is slower than the plain way, and is there to be tested.
struct loop_choice {
    bool fast = best_vector_level() != vector_level::portable;
    vector_level level = best_vector_level();
};

// run() with the event loop chosen, for tests and benchmarks.
int run(std::span<const std::string> args, byte_source& in, byte_sink& out, byte_sink& err,
        const loop_choice& loop);

}  // namespace vemra
