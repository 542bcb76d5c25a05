// The whole converter, callable in-process: arguments and streams in, exit
// status out.
#pragma once

#include <span>
#include <string>

#include "io/byte_stream.hpp"

namespace vemra {

// `args` are the arguments after the program name. Reads event lines from
// `in`, writes the score to `out` and messages to `err`; returns the exit
// status.
int run(std::span<const std::string> args, byte_source& in, byte_sink& out, byte_sink& err);

}  // namespace vemra
