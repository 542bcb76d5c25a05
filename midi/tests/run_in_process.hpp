// Runs vemra-midi in-process on bytes given as the file "song.mid".
#pragma once

#include <string>
#include <vector>

#include "midi/sink.hpp"
#include "midi/tests/smf_writer.hpp"
#include "midi/vemra_midi.hpp"

namespace vemra::midi::test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The file name goes last, so args may hold options and their values but must not end in an option
// still waiting for one.
inline Outcome run_on(const Bytes& file, std::vector<std::string> args = {}) {
    args.push_back("song.mid");
    const Loader load = [&file](const std::string& name) {
        Loaded loaded;
        if (name == "song.mid") {
            loaded.bytes = file;
        } else {
            // Another name fails as a missing file would, so a test notices when the wrong one is
            // loaded.
            loaded.error = "No such file or directory";
        }
        return loaded;
    };
    StringSink out, err;
    Outcome outcome;
    outcome.status = run(args, load, out, err);
    outcome.out = out.text;
    outcome.err = err.text;
    return outcome;
}

}  // namespace vemra::midi::test
