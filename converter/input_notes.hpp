// What vemra tells a user who may expect it to read a file, or who sees it
// wait: it reads note events from standard input only, and skips any
// argument that is not an option. Messages only: the run itself, its output
// and its status are the same with or without them.
#pragma once

#include <span>
#include <string>

#include "io/byte_stream.hpp"
#include "io/file_system.hpp"

namespace vemra {

// Writes to `err`, before the run: for each argument that vemra skips (one
// that starts with neither '-' nor '/') and that names a file in `files`,
// that the file is not read; then, when standard input is a terminal and the
// options let the run read it (the usage text reads nothing), that vemra
// reads note events from it and which keys end them. A failure to write
// these is not the run's: it is ignored.
void note_the_input(std::span<const std::string> args, bool input_is_terminal, file_system& files,
                    byte_sink& err);

}  // namespace vemra
