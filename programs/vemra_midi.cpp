// vemra-midi: a MIDI file or a MusicXML score in, vemra's event lines or its score out.
#include "cli/vemra_midi.hpp"

#include <string>
#include <vector>

#include "cli/waiting_note.hpp"
#include "io/fd_stream.hpp"
#include "io/os_calls.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    vemra::disk files;
    vemra::fd_source in(0);
    vemra::fd_sink out(1);
    vemra::fd_sink err(2);
    vemra::cli::note_the_input(args, vemra::os::is_terminal(0), err);
    return vemra::cli::run(args, files, in, out, err);
}
