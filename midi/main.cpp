// vemra-midi: a Standard MIDI File in, vemra's event lines out.
#include <string>
#include <vector>

#include "midi/file_source.hpp"
#include "midi/sink.hpp"
#include "midi/vemra_midi.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    vemra::midi::FdSink out(1), err(2);
    return vemra::midi::run(args, vemra::midi::load_file, out, err);
}
