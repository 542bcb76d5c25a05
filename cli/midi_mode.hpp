// vemra-midi on a Standard MIDI File: the event lines, --options, --score
// (and --textconv) and --list, with the tracks and channels chosen.
#pragma once

#include <cstdint>
#include <span>

#include "cli/command_line.hpp"
#include "cli/report.hpp"
#include "io/out_buffer.hpp"
#include "midi/song_passes.hpp"

namespace vemra::cli {

// Runs the mode that `o` asks for on the MIDI file `file`, through
// `passes` (midi/song_passes.hpp); what is wrong goes to `say`. Returns the exit status; throws
// run_stopped where nothing can be drawn, and io_failure where the output cannot be written.
int run_midi(std::span<const std::uint8_t> file, const command_line& o, out_buffer& out,
             report& say, const midi::song_passes& passes);

}  // namespace vemra::cli
