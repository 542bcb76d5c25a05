#include "midi/vemra_midi.hpp"

#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "io/out_buffer.hpp"
#include "io/whole_input.hpp"
#include "midi/command_line.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/kept_notes.hpp"
#include "midi/note_choice.hpp"
#include "midi/score_drawing.hpp"
#include "midi/song_scan.hpp"
#include "midi/windowed_drawing.hpp"
#include "midi/windowed_scan.hpp"
#include "plan/margin_setup.hpp"
#include "plan/score_setup.hpp"
#include "smf/event_merge.hpp"
#include "smf/smf_layout.hpp"

#ifndef VEMRA_VERSION
#error "VEMRA_VERSION is set by the build from the project's version"
#endif

namespace vemra::midi {
namespace {

constexpr std::string_view prefix = "vemra-midi: ";

std::string count_of(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Thrown to end a run with a message and a status.
struct stop {
    std::string message;
    int status;
};

class session {
  public:
    session(file_system& files, byte_source& in, out_buffer& out, byte_sink& err,
            const pass_choice& passes)
        : files_(files), in_(in), out_(out), err_(err), passes_(passes) {}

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
    void warn_notes(std::uint64_t moved_out, std::uint64_t past_range, int transpose, bool drawn);
    int events(std::span<const std::uint8_t> file, const smf_layout& layout,
               std::span<const std::size_t> tracks, const note_choice& choice,
               const command_line& o);
    int score(std::span<const std::uint8_t> file, const smf_layout& layout,
              std::span<const std::size_t> tracks, const note_choice& choice,
              const command_line& o);

    file_system& files_;
    byte_source& in_;
    out_buffer& out_;
    byte_sink& err_;
    pass_choice passes_;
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

// Warnings about notes that are not drawn as they are in the file; what is
// written so far goes first.
void session::warn_notes(std::uint64_t moved_out, std::uint64_t past_range, int transpose,
                         bool drawn) {
    out_.flush();
    if (moved_out > 0)
        warn(count_of(moved_out, "note", "notes") + " moved outside 0 to 127 by --transpose " +
             std::to_string(transpose) + (moved_out == 1 ? " was" : " were") + " dropped");
    if (past_range > 0)
        warn(count_of(past_range, "note lies", "notes lie") + " past tick " +
             std::to_string(last_tick) + ", beyond vemra's time range" +
             (drawn ? "" : ", and " + std::string(past_range == 1 ? "is" : "are") + " left out"));
}

int session::events(std::span<const std::uint8_t> file, const smf_layout& layout,
                    std::span<const std::size_t> tracks, const note_choice& choice,
                    const command_line& o) {
    line_counts counts;
    const track_damage damage =
        passes_.windowed ? write_event_lines(out_, file, layout, tracks, choice, counts)
                         : write_event_lines_plain(out_, file, layout, tracks, choice, counts);
    warn_notes(counts.moved_out, counts.past_range, o.transpose, true);
    return report_damage(layout, damage);
}

// --score and --options: a first pass over the file says what the options
// are; --options prints them, and --score draws with them in a second pass.
int session::score(std::span<const std::uint8_t> file, const smf_layout& layout,
                   std::span<const std::size_t> tracks, const note_choice& choice,
                   const command_line& o) {
    const tick_scale scale(layout.division);
    const std::uint32_t rows_division =
        o.overrides.ticks_per_quarter ? static_cast<std::uint32_t>(*o.overrides.ticks_per_quarter)
                                      : scale.division();
    // The score's notes are kept as the first pass decodes them, and drawn
    // from there.
    std::optional<kept_notes> kept;
    if (passes_.windowed && o.score && !o.held) kept.emplace(layout, tracks);
    const song_facts facts =
        passes_.windowed ? scan_song_by_windows(file, layout, tracks, choice, scale, rows_division,
                                                o.score, kept ? &*kept : nullptr)
                         : scan_song(file, layout, tracks, choice, scale, rows_division, o.score);
    const settings chosen = choose_settings(facts, scale.division(), o.overrides);
    if (o.print_options) {
        const std::string line = options_line(chosen, layout.division) + "\n";
        out_.put(line.data(), line.size());
        out_.flush();
        if (scale.scales())
            warn("vemra takes at most " + std::to_string(finest_division) +
                 " ticks per quarter note, not -T" + std::to_string(layout.division) +
                 " (--score scales the ticks down to " + std::to_string(scale.division()) + ")");
        warn_notes(facts.moved_out, facts.past_range, o.transpose, true);
        return report_damage(layout, facts.damage);
    }
    score_plan plan;
    try {
        plan = plan_score(facts, chosen, o.overrides, o.held);
    } catch (const no_score& none) {
        throw stop{none.why, exit_failed};
    }
    // The margin: bar numbers, meters, tempos, markers, words and drums.
    {
        std::vector<syllable> words = pick_lyrics(facts.texts, karaoke_name(o.file));
        if (o.verse > 0) words = one_verse(words, o.verse - 1);
        plan_margin(plan, facts, words, chosen, o.overrides, {!o.plain, choice.drum_lane});
    }
    // Held notes need the note-offs of every track in time order: the merge.
    std::vector<std::pair<std::size_t, problem>> damage;
    if (kept) {
        draw_kept_score(out_, *kept, tracks.size(), std::move(plan), facts);
        damage = facts.damage;
    } else {
        damage = draw_score(out_, file, layout, tracks, choice, scale, std::move(plan));
    }
    warn_notes(facts.moved_out, facts.past_range, o.transpose, false);
    return report_damage(layout, damage);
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

    note_choice choice;
    choice.tracks.assign(layout.tracks.size(), o.tracks.empty() ? 1 : 0);
    for (const std::size_t t : tracks) choice.tracks[t] = 1;
    choice.channels.fill(!o.some_channels);
    for (std::size_t c = 0; c < choice.channels.size(); ++c)
        if (o.channels[c]) choice.channels[c] = true;
    // The event lines and --options have the drums unless --no-drums; the
    // score leaves them out unless --drums.
    choice.drums = o.score ? o.drums : !o.no_drums;
    choice.transpose = o.transpose;
    // In the score, drums are never drawn as pitches: with --drums they go
    // to the margin's drum lane, which --plain has not.
    if (o.score) {
        choice.drum_lane = choice.drums && !o.plain;
        choice.drums = false;
    }

    // Signatures and words hold for the whole file, wherever they are, except
    // in format 2.
    if (o.print_options || o.score)
        return score(file, layout, layout.format == 2 ? tracks : all, choice, o);
    return events(file, layout, tracks, choice, o);
}

}  // namespace

int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err) {
    return run(args, files, in, out, err, pass_choice{});
}

int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err, const pass_choice& passes) {
    out_buffer buffer(out);
    session s(files, in, buffer, err, passes);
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
