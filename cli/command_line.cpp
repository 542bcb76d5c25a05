#include "cli/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "staff/settings.hpp"
#include "text/decimal.hpp"

namespace vemra::midi {

const std::string_view help_text =
    "Usage: vemra-midi [OPTION]... [FILE]\n"
    "Print the notes of a Standard MIDI File (format 0, 1 or 2, or RIFF RMID), or\n"
    "of a MusicXML score (plain or compressed), as vemra's event lines, one\n"
    "'TICK NOTE' per note-on, in time order; or with --score, draw its score as\n"
    "vemra does.\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  --track N       only track N (numbered from 1 in file order); repeatable\n"
    "  --part P        a MusicXML score's part P, by number from 1 or by name;\n"
    "                  repeatable (--track N is part N there)\n"
    "  --channel N     only channel N (1 to 16); repeatable\n"
    "  --drums         take channel 10 too (left out by default; the drums never\n"
    "                  count for the grid or the key)\n"
    "  --no-drums      leave out channel 10 (as by default)\n"
    "  --transpose N   add N semitones to every note not on channel 10; notes moved\n"
    "                  outside 0 to 127 are dropped\n"
    "  --score         draw the score of the file, as vemra does, in one step, with\n"
    "                  bar numbers, beats, meters, tempos, markers and words right\n"
    "                  of the staff\n"
    "  --options       print the vemra options that --score starts from\n"
    "  --textconv      the score as git's text conversion: LF line ends, no\n"
    "                  trailing blanks, each note off its row's tick marked with its\n"
    "                  tick, and what is wrong with the file in the text; status 0\n"
    "  --list          list the tracks (channels, instruments, notes) and the song\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "With --score:\n"
    "  --drums         show channel 10 in a drum lane right of the staff (left out\n"
    "                  by default)\n"
    "  --held          show held notes with ':' in the rows until their note-off\n"
    "  --verse N       show only the Nth verse of the words\n"
    "  --plain         the score alone, as vemra draws it: nothing right of the\n"
    "                  62 columns, and 'Key is:' lines without the key's name\n"
    "  -Tn -Bn -Dn -Kn -Ln -Cn\n"
    "                  vemra's options, in place of those the file suggests: ticks\n"
    "                  per quarter note, rows per bar, rows per whole note, key,\n"
    "                  first bar drawn (notes before it are left out), octave of\n"
    "                  the centre C\n"
    "  --bar-offset N  move the bar lines N beats later than the file has them;\n"
    "                  0 keeps the file's bars (by default they move where the\n"
    "                  music plainly starts its bars later)\n"
    "\n"
    "Examples: vemra-midi --score song.mid\n"
    "          vemra-midi song.mid | vemra $(vemra-midi --options song.mid)\n"
    "\n"
    "Exit status: 0 for a sound file; 1 for a damaged file read in part, or a\n"
    "write error; 2 when nothing could be read or the command line is wrong.\n"
    "How to read the score: 'Reading the score' in the README, or man vemra-midi.\n";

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

bool is_override(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-' && setting_index(to_upper(arg[1])) >= 0;
}

// One of vemra's options: -T, -B, -D, -K, -L or -C and its number, in the
// ranges that give a score.
void read_override(const std::string& arg, score_overrides& to) {
    const char letter = to_upper(arg[1]);
    const int index = setting_index(letter);
    struct range {
        long lo, hi;
        const char* what;
    };
    static constexpr range ranges[] = {
        {1, 8191, "ticks per quarter note from 1 to 8191"},
        {1, 32767, "rows per bar from 1 to 32767"},
        {1, 32767, "rows per whole note from 1 to 32767"},
        {-32768, 32767, "key (-6 to 6 draws a key)"},
        {-32768, 32767, "bar number"},
        {-32768, 32767, "octave number"},
    };
    const range& r = ranges[index];
    long n = 0;
    if (!parse_int(std::string_view(arg).substr(2), r.lo, r.hi, n))
        throw command_line_error{std::string("-") + letter + " needs a " + r.what + ", not '" +
                                 arg.substr(2) + "'"};
    setting_at(to, index) = static_cast<std::int16_t>(n);
}

}  // namespace

command_line parse_command_line(std::span<const std::string> args) {
    command_line o;
    bool have_file = false;
    bool options_done = false;
    std::string first_override;  // the first of vemra's options given
    auto fail = [](std::string message) -> command_line {
        throw command_line_error{std::move(message)};
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // As Windows users ask a program for its help; any other argument
        // that starts with '/' is a file name, as on every system.
        if (!options_done && arg == "/?") {
            o.help = true;
            continue;
        }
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
        // vemra's own options: a dash, one of its letters in either case, a number.
        if (is_override(arg)) {
            read_override(arg, o.overrides);
            if (first_override.empty()) first_override = arg;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inline_value = arg.substr(eq + 1);
        }
        const bool takes_value = name == "--track" || name == "--channel" ||
                                 name == "--transpose" || name == "--part" ||
                                 name == "--bar-offset" || name == "--verse";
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
        } else if (name == "--part") {
            if (value.empty()) return fail("--part needs a part number or name");
            o.parts.push_back(value);
        } else if (name == "--bar-offset") {
            if (!parse_int(value, 0, 127, n))
                return fail("--bar-offset needs a number of beats from 0 to 127, not '" + value +
                            "'");
            o.overrides.bar_offset = static_cast<std::int16_t>(n);
        } else if (name == "--no-drums") {
            o.no_drums = true;
        } else if (name == "--options") {
            o.print_options = true;
        } else if (name == "--score") {
            o.score = true;
        } else if (name == "--list") {
            o.list = true;
        } else if (name == "--textconv") {
            o.textconv = true;
        } else if (name == "--drums") {
            o.drums = true;
        } else if (name == "--held") {
            o.held = true;
        } else if (name == "--plain") {
            o.plain = true;
        } else if (name == "--verse") {
            if (!parse_int(value, 1, 65535, n))
                return fail("--verse needs a verse number from 1 to 65535, not '" + value + "'");
            o.verse = static_cast<unsigned>(n);
        } else if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (o.textconv && (o.print_options || o.list))
        return fail(std::string("--textconv and ") + (o.list ? "--list" : "--options") +
                    " cannot go together");
    if (o.textconv && o.plain) return fail("--textconv and --plain cannot go together");
    // The text a diff shows is the score.
    if (o.textconv) o.score = true;
    if (o.plain && o.print_options) return fail("--plain and --options cannot go together");
    if (o.plain) o.score = true;  // --plain draws the score
    if (o.score && o.print_options) return fail("--score and --options cannot go together");
    if (o.list && (o.score || o.print_options))
        return fail(std::string("--list and ") + (o.score ? "--score" : "--options") +
                    " cannot go together");
    if (o.list && (!o.tracks.empty() || o.some_channels || o.no_drums || o.transpose != 0))
        return fail(
            "--list lists every track and channel: it takes no --track, --channel, "
            "--no-drums or --transpose");
    if (o.drums && o.no_drums) return fail("--drums and --no-drums cannot go together");
    if (!o.score) {
        if (o.held) return fail("--held draws the score: it needs --score");
        if (o.verse > 0) return fail("--verse shows words in the score: it needs --score");
        if (!first_override.empty())
            return fail("option '" + first_override + "' is vemra's: it needs --score");
        if (o.overrides.bar_offset)
            return fail("--bar-offset moves the bars of the score: it needs --score");
    }
    std::sort(o.tracks.begin(), o.tracks.end());
    o.tracks.erase(std::unique(o.tracks.begin(), o.tracks.end()), o.tracks.end());
    return o;
}

}  // namespace vemra::midi
