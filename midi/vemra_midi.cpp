#include "midi/vemra_midi.hpp"

#include <numeric>
#include <vector>

#include "midi/cli_options.hpp"
#include "midi/event_merge.hpp"
#include "midi/line_writer.hpp"
#include "midi/smf_layout.hpp"
#include "midi/vemra_options.hpp"

#ifndef VEMRA_MIDI_VERSION
#define VEMRA_MIDI_VERSION "0"
#endif

namespace vemra::midi {
namespace {

constexpr std::string_view prefix = "vemra-midi: ";
constexpr unsigned drum_channel = 9;  // channel 10

class Run {
  public:
    Run(Sink& out, Sink& err) : out_(out), err_(err) {}

    int main(std::span<const std::string> args, const Loader& load);

  private:
    int say(std::string_view message, int status) {
        err_.write(std::string(prefix) + std::string(message) + "\n");
        return status;
    }
    int wrote(bool ok) { return ok ? exit_ok : say("write error: " + out_.error(), exit_damaged); }
    void warn(const std::string& what) { say(name_ + ": warning: " + what, 0); }
    int report_damage(const SmfLayout& layout,
                      const std::vector<std::pair<std::size_t, Problem>>& tracks);
    int events(std::span<const std::uint8_t> file, const SmfLayout& layout,
               std::span<const std::size_t> tracks, const CliOptions& o);

    Sink& out_;
    Sink& err_;
    std::string name_;
};

int Run::report_damage(const SmfLayout& layout,
                       const std::vector<std::pair<std::size_t, Problem>>& tracks) {
    // A file of many broken tracks would otherwise bury the terminal in warnings.
    constexpr std::size_t most = 10;
    std::vector<std::string> warnings;
    for (const Problem& p : layout.damage) warnings.push_back(describe(p));
    for (const auto& [track, p] : tracks)
        warnings.push_back("track " + std::to_string(track + 1) + ": " + describe(p));
    for (std::size_t i = 0; i < warnings.size() && i < most; ++i) warn(warnings[i]);
    if (warnings.size() > most)
        warn("and " + std::to_string(warnings.size() - most) + " more damaged places");
    return warnings.empty() ? exit_ok : exit_damaged;
}

int Run::events(std::span<const std::uint8_t> file, const SmfLayout& layout,
                std::span<const std::size_t> tracks, const CliOptions& o) {
    LineWriter writer(out_);
    EventMerge merge(file, layout, tracks);
    Event e;
    std::size_t track = 0;
    std::uint64_t dropped = 0;
    while (merge.next(e, track)) {
        if (e.kind != Event::note_on) continue;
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
        if (!writer.line(e.tick, static_cast<unsigned>(note))) break;
    }
    if (!writer.flush()) return wrote(false);
    if (dropped > 0)
        warn(std::to_string(dropped) + (dropped == 1 ? " note" : " notes") +
             " moved outside 0 to 127 by --transpose " + std::to_string(o.transpose) +
             (dropped == 1 ? " was" : " were") + " dropped");
    return report_damage(layout, merge.damage());
}

int Run::main(std::span<const std::string> args, const Loader& load) {
    const CliParse parsed = parse_cli(args);
    if (parsed.error) {
        say(*parsed.error, exit_failed);
        return say("try 'vemra-midi --help' for more information", exit_failed);
    }
    const CliOptions& o = parsed.options;
    if (o.help) return wrote(out_.write(usage_text));
    if (o.version) return wrote(out_.write("vemra-midi " VEMRA_MIDI_VERSION "\n"));

    name_ = o.file == "-" ? "standard input" : o.file;
    const Loaded loaded = load(o.file);
    if (loaded.error) return say(name_ + ": " + *loaded.error, exit_failed);
    const std::span<const std::uint8_t> file(loaded.bytes);

    const LayoutResult read = read_layout(file);
    if (read.fatal) return say(name_ + ": " + describe(*read.fatal), exit_failed);
    const SmfLayout& layout = read.layout;

    std::vector<std::size_t> tracks;
    for (unsigned t : o.tracks) {
        if (t > layout.tracks.size())
            return say(name_ + ": there is no track " + std::to_string(t) + " (the file has " +
                           std::to_string(layout.tracks.size()) + ")",
                       exit_failed);
        tracks.push_back(t - 1);
    }
    if (layout.format == 2 && tracks.size() != 1)
        return say(name_ +
                       ": a format 2 file holds independent sequences; choose one with a "
                       "single --track",
                   exit_failed);
    std::vector<std::size_t> all(layout.tracks.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    if (tracks.empty()) tracks = all;

    if (o.print_options) {
        // Signatures hold for the whole file, wherever they are, except in format 2.
        const VemraOptions found = vemra_options(file, layout, layout.format == 2 ? tracks : all);
        if (const int status = wrote(out_.write(found.line + "\n")); status != exit_ok)
            return status;
        return report_damage(layout, found.damage);
    }
    return events(file, layout, tracks, o);
}

}  // namespace

int run(std::span<const std::string> args, const Loader& load, Sink& out, Sink& err) {
    return Run(out, err).main(args, load);
}

}  // namespace vemra::midi
