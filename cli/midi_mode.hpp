// vemra-midi on a Standard MIDI File: the event lines, --options, --score
// (and --textconv) and --list, with the tracks and channels chosen.
#pragma once

#include <cstdint>
#include <span>

#include "cli/command_line.hpp"
#include "cli/report.hpp"
#include "io/out_buffer.hpp"

namespace vemra::midi {

// Which passes read the file: the windowed ones, which the program runs, or
// the plain ones over the merge of the tracks (scan_song, draw_score,
// write_event_lines_plain), which tests and a fuzzer hold them to.
struct pass_choice {
    bool windowed = true;
};

// Runs the mode that `o` asks for on the MIDI file `file`; what is wrong
// goes to `say`. Returns the exit status; throws run_stopped where nothing
// can be drawn, and io_failure where the output cannot be written.
int run_midi(std::span<const std::uint8_t> file, const command_line& o, out_buffer& out,
             report& say, const pass_choice& passes);

}  // namespace vemra::midi
