#include "midi/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vemra::midi {

const std::string_view help_text =
    "Usage: vemra-midi [OPTION]... [FILE]\n"
    "Print the notes of a Standard MIDI File (format 0, 1 or 2, or RIFF RMID) as\n"
    "vemra's event lines, one 'TICK NOTE' per note-on, in time order.\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  --track N       only track N (numbered from 1 in file order); repeatable\n"
    "  --channel N     only channel N (1 to 16); repeatable\n"
    "  --no-drums      leave out channel 10\n"
    "  --transpose N   add N semitones to every note not on channel 10; notes moved\n"
    "                  outside 0 to 127 are dropped\n"
    "  --options       print the vemra options that fit the file, not its notes\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Example: vemra-midi song.mid | vemra $(vemra-midi --options song.mid)\n"
    "\n"
    "Exit status: 0 for a sound file; 1 for a damaged file read in part, or a\n"
    "write error; 2 when nothing could be read or the command line is wrong.\n";

namespace {

bool parse_int(std::string_view text, long lo, long hi, long& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace

command_line parse_command_line(std::span<const std::string> args) {
    command_line o;
    bool have_file = false;
    bool options_done = false;
    auto fail = [](std::string message) -> command_line {
        throw command_line_error{std::move(message)};
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_file) return fail("only one FILE can be read (also given '" + arg + "')");
            o.file = arg;
            have_file = true;
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const bool takes_value = name == "--track" || name == "--channel" || name == "--transpose";
        if (!takes_value && inline_value) return fail("option '" + name + "' takes no value");
        std::string value;
        if (takes_value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return fail("option '" + name + "' needs a number");
            }
        }
        long n = 0;
        if (name == "--track") {
            if (!parse_int(value, 1, 65535, n))
                return fail("--track needs a track number from 1 to 65535, not '" + value + "'");
            o.tracks.push_back(static_cast<unsigned>(n));
        } else if (name == "--channel") {
            if (!parse_int(value, 1, 16, n))
                return fail("--channel needs a channel number from 1 to 16, not '" + value + "'");
            o.channels[static_cast<std::size_t>(n - 1)] = true;
            o.some_channels = true;
        } else if (name == "--transpose") {
            if (!parse_int(value, -127, 127, n))
                return fail("--transpose needs a number of semitones from -127 to 127, not '" +
                            value + "'");
            o.transpose = static_cast<int>(n);
        } else if (name == "--no-drums") {
            o.no_drums = true;
        } else if (name == "--options") {
            o.print_options = true;
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    std::sort(o.tracks.begin(), o.tracks.end());
    o.tracks.erase(std::unique(o.tracks.begin(), o.tracks.end()), o.tracks.end());
    return o;
}

}  // namespace vemra::midi
