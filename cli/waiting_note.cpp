/*
 * Works out from the arguments and the terminal flag whether the user is about to be left waiting,
 * and if so writes one line naming the keys that end the input.
 */
#include "cli/waiting_note.hpp"

#include "cli/command_line.hpp"
#include "io/os_calls.hpp"

namespace vemra::cli {

namespace {

// Whether the run reads its file from standard input.
bool reads_input(std::span<const std::string> args) {
    try {
        const command_line o = parse_command_line(args);
        return !o.help && !o.version && o.file == "-";
    } catch (const command_line_error&) {
        // A command line that does not parse counts as reading nothing, so the exception stops
        // here and no note is written.
        return false;
    }
}

}  // namespace

void note_the_input(std::span<const std::string> args, bool input_is_terminal, byte_sink& err) {
    if (!input_is_terminal || !reads_input(args)) return;
    const std::string text =
        std::string(
            "vemra-midi: reading a MIDI file or a MusicXML score from standard input; "
            "end it with ") +
        os::end_of_input_keys + "\n";
    (void)err.write(text.data(), text.size());
}

}  // namespace vemra::cli
