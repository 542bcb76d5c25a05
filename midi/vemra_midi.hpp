// The whole of vemra-midi, callable in-process: arguments, a way to read files and two
// sinks in; the exit status out.
#pragma once

#include <span>
#include <string>

#include "midi/file_source.hpp"
#include "midi/sink.hpp"

namespace vemra::midi {

// Exit statuses.
constexpr int exit_ok = 0;
constexpr int exit_damaged = 1;  // a damaged file read in part, or a write error
constexpr int exit_failed = 2;   // nothing read: bad command line, unreadable file, not MIDI

int run(std::span<const std::string> args, const Loader& load, Sink& out, Sink& err);

}  // namespace vemra::midi
