// The note on standard error for a user who sees vemra-midi wait for its
// file at a terminal: when it is given.
#include "cli/waiting_note.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_stream.hpp"

namespace vemra::test {
namespace {

TEST(WaitingNote, SaidOnlyWhereTheFileComesFromATerminal) {
#ifdef _WIN32
    const std::string waiting =
        "vemra-midi: reading a MIDI file or a MusicXML score from standard input; end it with "
        "Ctrl-Z then Enter\n";
#else
    const std::string waiting =
        "vemra-midi: reading a MIDI file or a MusicXML score from standard input; end it with "
        "Ctrl-D\n";
#endif
    const struct {
        std::vector<std::string> args;
        bool terminal;
        std::string err;
    } cases[] = {
        {{}, true, waiting},
        {{"--score", "-L", "2"}, true, waiting},
        {{"-"}, true, waiting},
        {{"--", "-"}, true, waiting},
        {{}, false, ""},
        {{"song.mid"}, true, ""},
        {{"--", "--score"}, true, ""},
        {{"--help"}, true, ""},
        {{"/?"}, true, ""},
        {{"--version"}, true, ""},
        {{"--bogus"}, true, ""},
        {{"-L5"}, true, ""},  // wrong without --score
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args) + (c.terminal ? " on a terminal" : ""));
        string_sink err;
        cli::note_the_input(c.args, c.terminal, err);
        EXPECT_EQ(err.text, c.err);
    }
}

}  // namespace
}  // namespace vemra::test
