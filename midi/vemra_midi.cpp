#include "midi/vemra_midi.hpp"

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "io/out_buffer.hpp"
#include "io/whole_input.hpp"
#include "midi/command_line.hpp"
#include "midi/event_lines.hpp"
#include "midi/event_merge.hpp"
#include "midi/smf_layout.hpp"
#include "midi/suggested_options.hpp"

#ifndef VEMRA_VERSION
#error "VEMRA_VERSION is set by the build from the project's version"
#endif

namespace vemra::midi {
namespace {

constexpr std::string_view prefix = "vemra-midi: ";
constexpr unsigned drum_channel = 9;  // channel 10

// Thrown to end a run with a message and a status.
struct stop {
    std::string message;
    int status;
};

class session {
  public:
    session(file_system& files, byte_source& in, out_buffer& out, byte_sink& err)
        : files_(files), in_(in), out_(out), err_(err) {}

    int run(std::span<const std::string> args);
    void say(std::string_view message) {
        const std::string line = std::string(prefix) + std::string(message) + "\n";
        err_.write(line.data(), line.size());
    }

  private:
    void warn(const std::string& what) { say(name_ + ": warning: " + what); }
    byte_block load(const std::string& file);
    int report_damage(const smf_layout& layout,
                      const std::vector<std::pair<std::size_t, problem>>& tracks);
    int events(std::span<const std::uint8_t> file, const smf_layout& layout,
               std::span<const std::size_t> tracks, const command_line& o);

    file_system& files_;
    byte_source& in_;
    out_buffer& out_;
    byte_sink& err_;
    std::string name_;
};

byte_block session::load(const std::string& file) {
    try {
        if (file == "-") return read_whole(in_);
        const std::unique_ptr<byte_source> source = files_.open(file);
        return read_whole(*source);
    } catch (const io_failure& failure) {
        throw stop{name_ + ": " + std::strerror(failure.error), exit_failed};
    }
}

int session::report_damage(const smf_layout& layout,
                           const std::vector<std::pair<std::size_t, problem>>& tracks) {
    // What is written so far goes first, so the warnings follow it when both
    // streams share one file.
    out_.flush();
    // A file of many broken tracks would otherwise bury the terminal in warnings.
    constexpr std::size_t most = 10;
    std::vector<std::string> warnings;
    for (const problem& p : layout.damage) warnings.push_back(describe(p));
    for (const auto& [track, p] : tracks)
        warnings.push_back("track " + std::to_string(track + 1) + ": " + describe(p));
    for (std::size_t i = 0; i < warnings.size() && i < most; ++i) warn(warnings[i]);
    if (warnings.size() > most)
        warn("and " + std::to_string(warnings.size() - most) + " more damaged places");
    return warnings.empty() ? exit_ok : exit_damaged;
}

int session::events(std::span<const std::uint8_t> file, const smf_layout& layout,
                    std::span<const std::size_t> tracks, const command_line& o) {
    event_merge merge(file, layout, tracks);
    track_event e;
    std::size_t track = 0;
    std::uint64_t dropped = 0;
    while (merge.next(e, track)) {
        if (e.kind != track_event::note_on) continue;
        if (o.some_channels && !o.channels[e.channel]) continue;
        const bool drums = e.channel == drum_channel;
        if (drums && o.no_drums) continue;
        int note = e.a;
        if (!drums) {
            note += o.transpose;
            if (note < 0 || note > 127) {
                ++dropped;
                continue;
            }
        }
        write_event_line(out_, e.tick, static_cast<unsigned>(note));
    }
    out_.flush();
    if (dropped > 0)
        warn(std::to_string(dropped) + (dropped == 1 ? " note" : " notes") +
             " moved outside 0 to 127 by --transpose " + std::to_string(o.transpose) +
             (dropped == 1 ? " was" : " were") + " dropped");
    return report_damage(layout, merge.damage());
}

int session::run(std::span<const std::string> args) {
    command_line o;
    try {
        o = parse_command_line(args);
    } catch (const command_line_error& wrong) {
        say(wrong.what);
        say("try 'vemra-midi --help' for more information");
        return exit_failed;
    }
    if (o.help) {
        out_.put(help_text.data(), help_text.size());
        return exit_ok;
    }
    if (o.version) {
        static constexpr char version[] = "vemra-midi " VEMRA_VERSION "\n";
        out_.put(version, sizeof version - 1);
        return exit_ok;
    }

    name_ = o.file == "-" ? "standard input" : o.file;
    const byte_block bytes = load(o.file);
    const std::span<const std::uint8_t> file = bytes.bytes();

    smf_layout layout;
    try {
        layout = read_layout(file);
    } catch (const unreadable_file& unreadable) {
        throw stop{name_ + ": " + describe(unreadable.why), exit_failed};
    }

    std::vector<std::size_t> tracks;
    for (unsigned t : o.tracks) {
        if (t > layout.tracks.size())
            throw stop{name_ + ": there is no track " + std::to_string(t) + " (the file has " +
                           std::to_string(layout.tracks.size()) + ")",
                       exit_failed};
        tracks.push_back(t - 1);
    }
    if (layout.format == 2 && tracks.size() != 1)
        throw stop{name_ +
                       ": a format 2 file holds independent sequences; choose one with a "
                       "single --track",
                   exit_failed};
    std::vector<std::size_t> all(layout.tracks.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    if (tracks.empty()) tracks = all;

    if (o.print_options) {
        // Signatures hold for the whole file, wherever they are, except in format 2.
        const suggested_options found =
            suggest_options(file, layout, layout.format == 2 ? tracks : all);
        out_.put(found.line.data(), found.line.size());
        out_.put("\n", 1);
        return report_damage(layout, found.damage);
    }
    return events(file, layout, tracks, o);
}

}  // namespace

int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err) {
    out_buffer buffer(out);
    session s(files, in, buffer, err);
    try {
        const int status = s.run(args);
        buffer.flush();
        return status;
    } catch (const stop& stopped) {
        s.say(stopped.message);
        return stopped.status;
    } catch (const io_failure& failure) {
        s.say(std::string("write error: ") + std::strerror(failure.error));
        return exit_damaged;
    }
}

}  // namespace vemra::midi
