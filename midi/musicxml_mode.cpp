#include "midi/musicxml_mode.hpp"

#include <string_view>
#include <vector>

#include "midi/musicxml_list.hpp"
#include "midi/musicxml_song.hpp"
#include "midi/song_scan.hpp"
#include "midi/vemra_midi.hpp"
#include "musicxml/read_score.hpp"
#include "plan/margin_setup.hpp"
#include "plan/score_setup.hpp"

namespace vemra::midi {

namespace {

class xml_run {
  public:
    xml_run(const command_line& o, const std::string& name, out_buffer& out, byte_sink& err)
        : o_(o), name_(name), out_(out), err_(err) {}

    int run(std::span<const std::uint8_t> file);

  private:
    void say(const std::string& message) {
        const std::string line =
            "vemra-midi: " + (name_.empty() ? "" : name_ + ": ") + message + "\n";
        err_.write(line.data(), line.size());
    }
    void warn(const std::string& message) { say("warning: " + message); }
    // Whether the parts asked for are in the score; fills `choice`.
    bool choose_parts(const musicxml::score_description& score, part_choice& choice);
    // The reader's warnings and notices and the notes not drawn, after the
    // output; the exit status.
    int report(const musicxml::read_result& r, const musicxml_song& song, bool drawn);

    const command_line& o_;
    const std::string& name_;
    out_buffer& out_;
    byte_sink& err_;
};

std::string part_list(const musicxml::score_description& score) {
    std::string list;
    for (std::size_t p = 0; p < score.parts.size(); ++p)
        list += (p ? ", " : "") + std::to_string(p + 1) + " '" + score.parts[p].name + "'";
    return list.empty() ? "none" : list;
}

bool xml_run::choose_parts(const musicxml::score_description& score, part_choice& choice) {
    std::vector<std::string> asked = o_.parts;
    for (const unsigned t : o_.tracks) asked.push_back(std::to_string(t));
    choice.parts.assign(score.parts.size(), asked.empty() ? 1 : 0);
    for (const std::string& which : asked) {
        const auto part = find_part(score, which);
        if (!part) {
            say("there is no part '" + which + "' (the score's parts: " + part_list(score) + ")");
            return false;
        }
        choice.parts[*part] = 1;
    }
    // The drums are left out of a score unless --drums, as with MIDI files;
    // a part chosen by name or number is drawn whatever it holds.
    choice.drums = o_.score ? o_.drums : !o_.no_drums;
    if (!asked.empty() && !o_.no_drums) choice.drums = true;
    choice.transpose = o_.transpose;
    choice.score = o_.score;
    return true;
}

int xml_run::report(const musicxml::read_result& r, const musicxml_song& song, bool drawn) {
    out_.flush();
    for (const std::string& notice : r.notices) warn(notice);
    // A score broken in many places would otherwise bury the terminal.
    constexpr std::size_t most = 10;
    for (std::size_t i = 0; i < r.warnings.size() && i < most; ++i) warn(r.warnings[i]);
    if (r.warnings.size() > most)
        warn("and " + std::to_string(r.warnings.size() - most) + " more broken places");
    if (song.moved_out > 0)
        warn(std::to_string(song.moved_out) + (song.moved_out == 1 ? " note" : " notes") +
             " moved outside 0 to 127 by --transpose " + std::to_string(o_.transpose) +
             (song.moved_out == 1 ? " was" : " were") + " dropped");
    if (song.past_range > 0)
        warn(std::to_string(song.past_range) +
             (song.past_range == 1 ? " note lies" : " notes lie") + " past tick " +
             std::to_string(last_tick) + ", beyond vemra's time range" +
             (drawn ? ""
                    : ", and " + std::string(song.past_range == 1 ? "is" : "are") + " left out"));
    return r.status == musicxml::read_status::read ? exit_ok : exit_damaged;
}

int xml_run::run(std::span<const std::uint8_t> file) {
    if (o_.some_channels) {
        say("--channel chooses the channels of a MIDI file; choose the parts of a MusicXML "
            "score with --part");
        return exit_failed;
    }
    const musicxml::read_result r = musicxml::read_score(file);
    if (r.status == musicxml::read_status::unreadable) {
        say(r.error);
        return exit_failed;
    }
    if (o_.list) {
        const std::string text = list_parts(r.score);
        out_.put(text.data(), text.size());
        const musicxml_song none(r.score.division);
        return report(r, none, true);
    }
    part_choice choice;
    if (!choose_parts(r.score, choice)) return exit_failed;
    const std::uint32_t spacing_division =
        o_.overrides.ticks_per_quarter ? static_cast<std::uint32_t>(*o_.overrides.ticks_per_quarter)
                                       : r.score.division;
    const musicxml_song song = gather_song(r.score, choice, spacing_division, o_.verse);
    if (!o_.score && !o_.print_options) {
        write_song_events(out_, song);
        return report(r, song, true);
    }
    const score_choices choices = choose_score(song, song.division, o_.overrides, o_.print_options);
    const settings& chosen = choices.chosen;
    if (o_.print_options) {
        const std::string line = options_line(chosen, song.division) + "\n";
        out_.put(line.data(), line.size());
        return report(r, song, true);
    }
    score_plan plan;
    try {
        plan = plan_score(song, choices, o_.overrides, o_.held);
    } catch (const no_score& none) {
        const std::string line = "vemra-midi: " + none.why + "\n";
        err_.write(line.data(), line.size());
        return exit_failed;
    }
    if (const auto empty = empty_from_start(plan, song, o_.overrides)) warn(*empty);
    // The margin: bars and meters, the drums, tempos, directions and the
    // words; where the bars are the measures, their numbers as written and
    // their repeats and endings. The drum lane with --drums, as for a MIDI
    // file, or for a percussion part chosen by name or number.
    const bool drum_lane = !o_.plain && (o_.drums || (choice.drums && !song.drums.empty()));
    plan_margin(plan, song, chosen, o_.overrides, {!o_.plain, drum_lane});
    draw_song(out_, song, std::move(plan));
    return report(r, song, false);
}

}  // namespace

int run_musicxml(std::span<const std::uint8_t> file, const command_line& o, const std::string& name,
                 out_buffer& out, byte_sink& err) {
    return xml_run(o, name, out, err).run(file);
}

}  // namespace vemra::midi
