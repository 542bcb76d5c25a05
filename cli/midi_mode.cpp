#include "cli/midi_mode.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include "cli/drum_hint.hpp"
#include "cli/exit_status.hpp"
#include "cli/verse_check.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/kept_notes.hpp"
#include "midi/lyric_events.hpp"
#include "midi/note_choice.hpp"
#include "midi/note_on_walk.hpp"
#include "midi/song_input.hpp"
#include "midi/song_passes.hpp"
#include "midi/song_scan.hpp"
#include "midi/track_list.hpp"
#include "midi/track_names.hpp"
#include "plan/margin_setup.hpp"
#include "plan/score_setup.hpp"
#include "plan/song_listing.hpp"
#include "plan/tick_marks.hpp"
#include "smf/event_merge.hpp"
#include "smf/general_midi.hpp"
#include "smf/smf_layout.hpp"
#include "staff/pitch_names.hpp"
#include "staff/row_span.hpp"

namespace vemra::cli {
namespace {

class session {
  public:
    session(out_buffer& out, report& say, const midi::song_passes& passes)
        : out_(out), say_(say), passes_(passes) {}

    int run(std::span<const std::uint8_t> file, const command_line& o);

  private:
    void warn(const std::string& what) { say_.warn(what); }
    void note(const std::string& what) { say_.note(what); }
    void mark_notes(const midi::song_input& song, std::uint64_t notes,
                    plan::tick_marks& marks) const;
    int report_damage(const smf::smf_layout& layout,
                      const std::vector<std::pair<std::size_t, smf::problem>>& tracks);
    std::vector<std::size_t> chosen_tracks(const smf::smf_layout& layout, const command_line& o);
    int events(const midi::song_input& song, const command_line& o);
    int score(const midi::song_input& song, const command_line& o);

    out_buffer& out_;
    report& say_;
    const midi::song_passes& passes_;
};

int session::report_damage(const smf::smf_layout& layout,
                           const std::vector<std::pair<std::size_t, smf::problem>>& tracks) {
    std::vector<std::string> warnings;
    for (const smf::problem& p : layout.damage) warnings.push_back(describe(p));
    for (const auto& [track, p] : tracks)
        warnings.push_back("track " + std::to_string(track + 1) + ": " + smf::describe(p));
    say_.warn_places(warnings, 0, "damaged places");
    return warnings.empty() || say_.textconv() ? exit_ok : exit_damaged;
}

int session::events(const midi::song_input& song, const command_line& o) {
    midi::line_counts counts;
    const midi::track_damage damage = passes_.event_lines(out_, song, counts);
    say_.warn_notes(counts.moved_out, counts.past_range, o.transpose, true);
    return report_damage(song.layout, damage);
}

// --score and --options: a first pass over the file says what the options
// are; --options prints them, and --score draws with them in a second pass.
int session::score(const midi::song_input& song, const command_line& o) {
    const std::uint32_t rows_division =
        o.overrides.ticks_per_quarter ? static_cast<std::uint32_t>(*o.overrides.ticks_per_quarter)
                                      : song.scale.division();
    // The score's notes are kept as the first pass decodes them, and drawn
    // from there.
    std::optional<midi::kept_notes> kept;
    // Coloured notes are drawn through the merge, which knows each note's track.
    if (passes_.keeps_notes && o.draws() && !o.holds() && !o.coloured) kept.emplace(song);
    midi::song_facts facts =
        passes_.scan(song, rows_division, o.draws(), o.overrides, kept ? &*kept : nullptr);
    const plan::score_choices choices =
        choose_score(facts, song.scale.division(), o.overrides, o.is(program_mode::options));
    const settings& chosen = choices.chosen;
    if (o.is(program_mode::options)) {
        const std::string line = plan::options_line(chosen, song.layout.division) + "\n";
        out_.put(line.data(), line.size());
        out_.flush();
        if (song.scale.scales())
            warn("vemra takes at most " + std::to_string(smf::finest_division) +
                 " ticks per quarter note, not -T" + std::to_string(song.layout.division) +
                 " (--score scales the ticks down to " + std::to_string(song.scale.division()) +
                 ")");
        say_.warn_notes(facts.moved_out, facts.past_range, o.transpose, true);
        for (const std::string& n : choices.notes)
            if (n.rfind("the music starts", 0) != 0) note(n);
        return report_damage(song.layout, facts.damage);
    }
    score_plan plan;
    try {
        plan = plan::plan_score(facts, choices, o.overrides, o.holds());
    } catch (const plan::no_score& none) {
        throw run_stopped{none.why, exit_failed, false};
    }
    for (const std::string& n : choices.notes) note(n);
    if (const auto empty = plan::empty_from_start(plan, facts, o.overrides)) warn(*empty);
    // The notes spelt by their harmony, and grace notes played on the beat
    // drawn with their notes; --plain keeps the key's table and the notes
    // where they are struck.
    if (!o.plain) {
        plan.spellings = plan::spell_by_harmony(facts.harmony, plan);
        midi::place_on_beat(facts, row_span::of(plan));
    }
    // The margin: bar numbers, meters, tempos, markers, words and drums;
    // for --textconv, what the drawing of the notes rounds away.
    std::string usual_line;
    {
        std::vector<plan::syllable>& words = facts.words;
        words = midi::pick_lyrics(facts.texts, midi::karaoke_name(o.file));
        // The words are picked: of the texts, the margin needs only the
        // markers from here on.
        std::erase_if(facts.texts, [](const plan::text_event& e) { return !e.marker; });
        facts.texts.shrink_to_fit();
        if (o.verse > 0) {
            // The verses of the words are their places among those of a tick.
            std::vector<unsigned> verses;
            for (const plan::syllable& s : words)
                verses.push_back(static_cast<unsigned>(s.verse + 1));
            if (const auto missing = missing_verse(o.verse, std::move(verses))) warn(*missing);
            words = plan::one_verse(words, o.verse - 1);
        }
        if (o.is(program_mode::textconv)) {
            plan::tick_marks marks(row_span::of(plan), song.scale.division(),
                                   song.scale.file_division());
            mark_notes(song, facts.notes, marks);
            for (const plan::tempo_change& t : facts.tempos) marks.tempo(t.tick, t.micros);
            words = marks.merged_with(words);
            usual_line = marks.usual_lines();
        }
        plan::plan_margin(plan, facts, chosen, o.overrides,
                          {!o.plain, song.choice.drum_lane, o.is(program_mode::score),
                           o.is(program_mode::textconv)});
        if (o.is(program_mode::textconv)) plan.row_cap = plan::text_conversion_rows;
    }
    if (o.coloured) {
        const std::vector<std::string> names = midi::track_names(song);
        for (std::size_t slot = 0; slot < names.size(); ++slot)
            plan.voices.push_back(
                {names[slot], slot < facts.drawing.size() && facts.drawing[slot] != 0});
    }
    out_.put(usual_line.data(), usual_line.size());
    const midi::track_damage damage =
        passes_.draw(out_, song, kept ? &*kept : nullptr, std::move(plan), facts);
    say_.warn_notes(facts.moved_out, facts.past_range, o.transpose, false);
    return report_damage(song.layout, damage);
}

// For --textconv: the notes drawn, each ended by the first note-off of its
// track, channel and key after it. Read through the merge: the conversion is
// for songs, which are small.
void session::mark_notes(const midi::song_input& song, std::uint64_t drawn,
                         plan::tick_marks& marks) const {
    smf::event_merge merge(song.file, song.layout, song.tracks, smf::note_offs);
    smf::track_event e;
    std::size_t slot = 0;
    std::vector<plan::exact_note> notes;
    notes.reserve(drawn);  // as the first pass counted them
    // The notes not yet ended, by track, channel and key, oldest first.
    std::map<std::uint64_t, std::deque<std::size_t>> sounding;
    while (merge.next(e, slot)) {
        if (e.kind != smf::track_event::note_on && e.kind != smf::track_event::note_off) continue;
        std::uint8_t number = 0;
        if (midi::choose_note(song.choice, e, song.tracks[slot], number) !=
            midi::note_verdict::drawn)
            continue;
        const std::uint64_t key =
            (std::uint64_t{slot} << 11) | (std::uint64_t{e.channel} << 7) | e.number;
        if (e.kind == smf::track_event::note_on) {
            sounding[key].push_back(notes.size());
            notes.push_back({e.tick, song.scale(e.tick), number, e.qualifier});
        } else if (const auto open = sounding.find(key);
                   open != sounding.end() && !open->second.empty()) {
            plan::exact_note& n = notes[open->second.front()];
            open->second.pop_front();
            n.ends = true;
            n.file_end = e.tick;
            n.end = song.scale(e.tick);
        }
    }
    marks.take_notes(std::move(notes));
    // The instruments: each chosen track's program changes on the channels
    // chosen, as its listing reads them.
    for (const std::size_t track : song.tracks) {
        if (!song.choice.tracks[track]) continue;
        smf::side_events side;
        smf::track_decoder decoder(song.file, song.layout.tracks[track], smf::no_extras,
                                   smf::decoding::plain);
        decoder.record_side_events(side);
        for (smf::track_event skipped; decoder.next(skipped);) {
        }
        for (const smf::side_events::program_change& p : side.programs) {
            if (!song.choice.channels[p.channel] ||
                (p.channel == midi::drum_channel && !song.choice.drum_lane))
                continue;
            marks.event(p.tick, song.scale(p.tick),
                        "program " + std::to_string(p.program) + " " +
                            std::string(smf::general_midi_name(p.program)));
        }
    }
}

// The tracks that --track chooses, by index; all where it is not given,
// and the first of a format 2 file for --textconv.
std::vector<std::size_t> session::chosen_tracks(const smf::smf_layout& layout,
                                                const command_line& o) {
    if (!o.parts.empty())
        throw run_stopped{
            "--part chooses the parts of a MusicXML score; choose the tracks "
            "of a MIDI file with --track",
            exit_failed};
    std::vector<std::size_t> tracks;
    for (unsigned t : o.tracks) {
        if (t > layout.tracks.size())
            throw run_stopped{"there is no track " + std::to_string(t) + " (the file has " +
                                  std::to_string(layout.tracks.size()) + ")",
                              exit_failed};
        tracks.push_back(t - 1);
    }
    if (layout.format == 2 && tracks.size() != 1 && say_.textconv() && !layout.tracks.empty()) {
        warn("a format 2 file holds independent sequences: the first is drawn");
        tracks = {0};
    }
    if (layout.format == 2 && tracks.size() != 1)
        throw run_stopped{
            "a format 2 file holds independent sequences; choose one with a "
            "single --track",
            exit_failed};
    if (tracks.empty()) {
        tracks.resize(layout.tracks.size());
        std::iota(tracks.begin(), tracks.end(), std::size_t{0});
    }
    return tracks;
}

// Which notes of `tracks` are drawn, and how.
midi::note_choice choice_of(const smf::smf_layout& layout, const std::vector<std::size_t>& tracks,
                            const command_line& o) {
    midi::note_choice choice;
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
    if (o.draws()) {
        choice.drum_lane = choice.drums && !o.plain;
        choice.drums = false;
        choice.spelt = !o.plain;
    }
    return choice;
}

int session::run(std::span<const std::uint8_t> file, const command_line& o) {
    smf::smf_layout layout;
    try {
        layout = smf::read_layout(file);
    } catch (const smf::unreadable_file& unreadable) {
        // To git the file is what it is: the text says so.
        if (say_.textconv()) {
            say_.tell(describe(unreadable.why));
            return exit_ok;
        }
        throw run_stopped{describe(unreadable.why), exit_failed};
    }
    if (o.is(program_mode::list)) {
        const midi::track_listing listing =
            midi::list_tracks(file, layout, midi::karaoke_name(o.file));
        const std::string text = plan::write_listing(listing.listing);
        out_.put(text.data(), text.size());
        return report_damage(layout, listing.damage);
    }

    const std::vector<std::size_t> tracks = chosen_tracks(layout, o);
    const midi::note_choice choice = choice_of(layout, tracks, o);
    if (const auto hint = drums_hint(file, layout, tracks, choice, o)) note(*hint);
    std::vector<std::size_t> all(layout.tracks.size());
    std::iota(all.begin(), all.end(), std::size_t{0});

    // Signatures and words hold for the whole file, wherever they are, except
    // in format 2.
    if (o.is(program_mode::options) || o.draws())
        return score({file, layout, layout.format == 2 ? tracks : all, choice,
                      smf::tick_scale(layout.division)},
                     o);
    return events({file, layout, tracks, choice, smf::tick_scale(layout.division)}, o);
}

}  // namespace

int run_midi(std::span<const std::uint8_t> file, const command_line& o, out_buffer& out,
             report& say, const midi::song_passes& passes) {
    return session(out, say, passes).run(file, o);
}

}  // namespace vemra::cli
