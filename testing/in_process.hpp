// Runs either program in-process on memory, for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/vemra_midi.hpp"
#include "converter/convert.hpp"
#include "io/memory_stream.hpp"
#include "midi/song_passes.hpp"

namespace vemra::test {

struct outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// vemra on `input`, read at most `read_chunk` bytes at a time.
inline outcome run_vemra(const std::vector<std::string>& args, const std::string& input,
                         std::size_t read_chunk = 1 << 20) {
    string_source in(input, read_chunk);
    string_sink out;
    string_sink err;
    const int status = run(args, in, out, err);
    return {status, out.text, err.text};
}

// vemra-midi with `files` to open and `input` on standard input; output
// past `out_limit` bytes fails as a full disk does. `passes` are the
// program's, or the plain ones (testing/plain_passes.hpp).
inline outcome run_vemra_midi_on(const std::vector<std::string>& args, memory_files& files,
                                 const std::string& input = "",
                                 std::size_t out_limit = static_cast<std::size_t>(-1),
                                 const midi::song_passes& passes = midi::windowed_passes()) {
    string_source in(input);
    string_sink out(out_limit);
    string_sink err;
    const int status = cli::run(args, files, in, out, err, passes);
    return {status, out.text, err.text};
}

// vemra-midi with `file` as the file "song.mid", named after `args`.
inline outcome run_vemra_midi(const std::vector<std::uint8_t>& file,
                              std::vector<std::string> args = {},
                              const midi::song_passes& passes = midi::windowed_passes()) {
    args.push_back("song.mid");
    memory_files files;
    files.files["song.mid"] = std::string(file.begin(), file.end());
    return run_vemra_midi_on(args, files, "", static_cast<std::size_t>(-1), passes);
}

}  // namespace vemra::test
