// The whole of vemra-midi, callable in-process: arguments, the files it may
// open and the three streams in; the exit status out.
#pragma once

#include <span>
#include <string>

#include "cli/exit_status.hpp"
#include "cli/midi_mode.hpp"
#include "io/byte_stream.hpp"
#include "io/file_system.hpp"

namespace vemra::midi {
struct song_passes;
}

namespace vemra::cli {

// `args` are the arguments after the program name. The file named there is
// opened through `files`; "-" or no name reads `in`.
int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err);

// run() with the passes that read a MIDI file chosen (midi/song_passes.hpp),
// for tests and fuzzers.
int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err, const midi::song_passes& passes);

}  // namespace vemra::cli
