#include "midi/vemra_midi.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

#include "io/out_buffer.hpp"
#include "io/tidy_lines.hpp"
#include "io/whole_input.hpp"
#include "midi/command_line.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/kept_notes.hpp"
#include "midi/musicxml_mode.hpp"
#include "midi/note_choice.hpp"
#include "midi/song_input.hpp"
#include "midi/song_passes.hpp"
#include "midi/song_scan.hpp"
#include "midi/track_list.hpp"
#include "musicxml/read_score.hpp"
#include "plan/margin_setup.hpp"
#include "plan/score_setup.hpp"
#include "smf/event_merge.hpp"
#include "smf/smf_layout.hpp"
#include "staff/row_span.hpp"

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
    // What is wrong with the file goes to `report`: standard error, or the
    // output for --textconv.
    session(file_system& files, byte_source& in, out_buffer& out, byte_sink& err, byte_sink& report,
            const song_passes& passes)
        : files_(files), in_(in), out_(out), err_(err), report_(report), passes_(passes) {}

    int run(std::span<const std::string> args);
    void say(std::string_view message) {
        const std::string line = std::string(prefix) + std::string(message) + "\n";
        err_.write(line.data(), line.size());
    }

  private:
    // The warnings of --textconv name no file: git converts copies.
    void warn(const std::string& what) {
        if (textconv_) out_.flush();  // the score so far goes first
        const std::string line =
            std::string(prefix) + (textconv_ ? "" : name_ + ": ") + "warning: " + what + "\n";
        report_.write(line.data(), line.size());
    }
    // What was chosen for the score, where a reader may not expect it; not
    // part of what --textconv shows.
    void note(const std::string& what) {
        if (!textconv_) say(name_ + ": note: " + what);
    }
    std::vector<syllable> exact_ticks(const song_input& song, const row_span& rows) const;
    byte_block load(const std::string& file);
    int report_damage(const smf_layout& layout,
                      const std::vector<std::pair<std::size_t, problem>>& tracks);
    void warn_notes(std::uint64_t moved_out, std::uint64_t past_range, int transpose, bool drawn);
    int events(const song_input& song, const command_line& o);
    int score(const song_input& song, const command_line& o);

    file_system& files_;
    byte_source& in_;
    out_buffer& out_;
    byte_sink& err_;
    byte_sink& report_;
    const song_passes& passes_;
    std::string name_;
    bool textconv_ = false;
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
    return warnings.empty() || textconv_ ? exit_ok : exit_damaged;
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

int session::events(const song_input& song, const command_line& o) {
    line_counts counts;
    const track_damage damage = passes_.event_lines(out_, song, counts);
    warn_notes(counts.moved_out, counts.past_range, o.transpose, true);
    return report_damage(song.layout, damage);
}

// --score and --options: a first pass over the file says what the options
// are; --options prints them, and --score draws with them in a second pass.
int session::score(const song_input& song, const command_line& o) {
    const std::uint32_t rows_division =
        o.overrides.ticks_per_quarter ? static_cast<std::uint32_t>(*o.overrides.ticks_per_quarter)
                                      : song.scale.division();
    // The score's notes are kept as the first pass decodes them, and drawn
    // from there.
    std::optional<kept_notes> kept;
    if (passes_.keeps_notes && o.score && !o.held) kept.emplace(song);
    song_facts facts =
        passes_.scan(song, rows_division, o.score, o.overrides, kept ? &*kept : nullptr);
    const score_choices choices =
        choose_score(facts, song.scale.division(), o.overrides, o.print_options);
    const settings& chosen = choices.chosen;
    if (o.print_options) {
        const std::string line = options_line(chosen, song.layout.division) + "\n";
        out_.put(line.data(), line.size());
        out_.flush();
        if (song.scale.scales())
            warn("vemra takes at most " + std::to_string(finest_division) +
                 " ticks per quarter note, not -T" + std::to_string(song.layout.division) +
                 " (--score scales the ticks down to " + std::to_string(song.scale.division()) +
                 ")");
        warn_notes(facts.moved_out, facts.past_range, o.transpose, true);
        for (const std::string& n : choices.notes)
            if (n.rfind("the music starts", 0) != 0) note(n);
        return report_damage(song.layout, facts.damage);
    }
    score_plan plan;
    try {
        plan = plan_score(facts, choices, o.overrides, o.held);
    } catch (const no_score& none) {
        throw stop{none.why, exit_failed};
    }
    for (const std::string& n : choices.notes) note(n);
    if (o.overrides.start_bar && facts.notes > 0 &&
        plan.first_row > row_span::of(plan).row_of(static_cast<std::int64_t>(facts.end)))
        warn("bar " + std::to_string(*o.overrides.start_bar) +
             " (-L) begins after the last note: the score is empty");
    // The margin: bar numbers, meters, tempos, markers, words and drums;
    // for --textconv, the ticks of the notes that lie off their rows' ticks.
    {
        std::vector<syllable> words = pick_lyrics(facts.texts, karaoke_name(o.file));
        if (o.verse > 0) words = one_verse(words, o.verse - 1);
        if (o.textconv) {
            std::vector<syllable> ticks = exact_ticks(song, row_span::of(plan));
            std::vector<syllable> all;
            std::merge(words.begin(), words.end(), ticks.begin(), ticks.end(),
                       std::back_inserter(all),
                       [](const syllable& a, const syllable& b) { return a.tick < b.tick; });
            words = std::move(all);
        }
        plan_margin(plan, facts, words, chosen, o.overrides, {!o.plain, song.choice.drum_lane});
    }
    const track_damage damage =
        passes_.draw(out_, song, kept ? &*kept : nullptr, std::move(plan), facts);
    warn_notes(facts.moved_out, facts.past_range, o.transpose, false);
    return report_damage(song.layout, damage);
}

// For --textconv: each drawn note whose tick is not its row's, as words
// at its row, so that a change too small for the grid still changes a line.
// Read through the merge: the conversion is for songs, which are small.
std::vector<syllable> session::exact_ticks(const song_input& song, const row_span& rows) const {
    std::vector<syllable> marks;
    event_merge merge(song.file, song.layout, song.tracks);
    track_event e;
    std::size_t slot = 0;
    // A file tick t lies on a row line when t x to / from, the score's tick,
    // is a whole number of rows of whole / parts ticks.
    const auto parts = static_cast<std::uint64_t>(rows.parts) * song.scale.division();
    const auto step = static_cast<std::uint64_t>(rows.whole) * song.scale.file_division();
    while (merge.next(e, slot)) {
        if (e.kind != track_event::note_on) continue;
        std::uint8_t number = 0;
        if (choose_note(song.choice, e, song.tracks[slot], number) != note_verdict::drawn) continue;
        if (e.tick * parts % step == 0 || song.scale(e.tick) > last_tick) continue;
        marks.push_back(
            {song.scale(e.tick), " " + note_name(number) + "@" + std::to_string(e.tick)});
    }
    return marks;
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
    textconv_ = o.textconv;
    const byte_block bytes = load(o.file);
    const std::span<const std::uint8_t> file = bytes.bytes();
    if (musicxml::looks_like_musicxml(file)) {
        const int status = run_musicxml(file, o, textconv_ ? "" : name_, out_, report_);
        return textconv_ ? exit_ok : status;
    }

    smf_layout layout;
    try {
        layout = read_layout(file);
    } catch (const unreadable_file& unreadable) {
        // To git the file is what it is: the text says so.
        if (textconv_) {
            const std::string line = std::string(prefix) + describe(unreadable.why) + "\n";
            out_.put(line.data(), line.size());
            return exit_ok;
        }
        throw stop{name_ + ": " + describe(unreadable.why), exit_failed};
    }
    if (o.list) {
        const track_listing listing = list_tracks(file, layout, karaoke_name(o.file));
        out_.put(listing.text.data(), listing.text.size());
        return report_damage(layout, listing.damage);
    }

    if (!o.parts.empty())
        throw stop{name_ +
                       ": --part chooses the parts of a MusicXML score; choose the tracks "
                       "of a MIDI file with --track",
                   exit_failed};
    std::vector<std::size_t> tracks;
    for (unsigned t : o.tracks) {
        if (t > layout.tracks.size())
            throw stop{name_ + ": there is no track " + std::to_string(t) + " (the file has " +
                           std::to_string(layout.tracks.size()) + ")",
                       exit_failed};
        tracks.push_back(t - 1);
    }
    if (layout.format == 2 && tracks.size() != 1 && textconv_ && !layout.tracks.empty()) {
        warn("a format 2 file holds independent sequences: the first is drawn");
        tracks = {0};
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
    // Every mode leaves the drums out unless --drums.
    choice.drums = o.drums;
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
        return score(
            {file, layout, layout.format == 2 ? tracks : all, choice, tick_scale(layout.division)},
            o);
    return events({file, layout, tracks, choice, tick_scale(layout.division)}, o);
}

}  // namespace

int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err) {
    return run(args, files, in, out, err, windowed_passes());
}

int run(std::span<const std::string> args, file_system& files, byte_source& in, byte_sink& out,
        byte_sink& err, const song_passes& passes) {
    // The text conversion's lines are tidied on their way out; its reports
    // go into them. The command line is read here first to know.
    bool textconv = false;
    try {
        textconv = parse_command_line(args).textconv;
    } catch (const command_line_error&) {
    }
    tidy_lines_sink tidy(out);
    byte_sink& to = textconv ? static_cast<byte_sink&>(tidy) : out;
    out_buffer buffer(to);
    session s(files, in, buffer, err, textconv ? to : err, passes);
    try {
        const int status = s.run(args);
        buffer.flush();
        if (textconv)
            if (const int error = tidy.finish(); error != 0)
                throw io_failure{io_failure::writing, error};
        return status;
    } catch (const stop& stopped) {
        s.say(stopped.message);
        return stopped.status;
    } catch (const io_failure& failure) {
        s.say(std::string("write error: ") + std::strerror(failure.error));
        return exit_damaged;
    } catch (const std::bad_alloc&) {
        // A file read whole, and the notes kept from it, need memory as
        // large as the file's notes: where there is none, say so.
        s.say("out of memory");
        return exit_failed;
    }
}

}  // namespace vemra::midi
