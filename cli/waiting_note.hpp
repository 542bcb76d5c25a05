// What vemra-midi tells a user who sees it wait: with no file named, it
// reads the file from standard input. A message only: the run itself, its
// output and its status are the same with or without it.
#pragma once

#include <span>
#include <string>

#include "io/byte_stream.hpp"

namespace vemra::cli {

// Writes to `err`, before the run, when standard input is a terminal and
// the command line reads the file from it (a wrong command line, --help and
// --version read nothing), that vemra-midi waits for a MIDI file or a
// MusicXML score there and which keys end it. A failure to write this is
// not the run's: it is ignored.
void note_the_input(std::span<const std::string> args, bool input_is_terminal, byte_sink& err);

}  // namespace vemra::cli
