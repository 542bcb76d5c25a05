// The passes of --score that read track by track over windows, held to the
// plain passes over the merged tracks: the same facts, the same bytes.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "io/out_buffer.hpp"
#include "midi/lyric_events.hpp"
#include "midi/windowed_drawing.hpp"
#include "midi/windowed_scan.hpp"
#include "plan/margin_setup.hpp"
#include "plan/score_setup.hpp"
#include "testing/in_process.hpp"
#include "testing/plain_passes.hpp"
#include "testing/plain_scan.hpp"
#include "testing/song_maker.hpp"

namespace vemra::midi {
namespace {

using test::midi_bytes;

void expect_same_facts(const song_facts& plain, const song_facts& windowed) {
    ASSERT_EQ(plain.signatures.size(), windowed.signatures.size());
    for (std::size_t i = 0; i < plain.signatures.size(); ++i) {
        EXPECT_EQ(plain.signatures[i].tick, windowed.signatures[i].tick);
        EXPECT_EQ(plain.signatures[i].numerator, windowed.signatures[i].numerator);
        EXPECT_EQ(plain.signatures[i].denominator, windowed.signatures[i].denominator);
    }
    ASSERT_EQ(plain.keys.size(), windowed.keys.size());
    for (std::size_t i = 0; i < plain.keys.size(); ++i) {
        EXPECT_EQ(plain.keys[i].tick, windowed.keys[i].tick);
        EXPECT_EQ(plain.keys[i].key, windowed.keys[i].key);
        EXPECT_EQ(plain.keys[i].minor, windowed.keys[i].minor);
    }
    ASSERT_EQ(plain.tempos.size(), windowed.tempos.size());
    for (std::size_t i = 0; i < plain.tempos.size(); ++i) {
        EXPECT_EQ(plain.tempos[i].tick, windowed.tempos[i].tick);
        EXPECT_EQ(plain.tempos[i].micros, windowed.tempos[i].micros);
    }
    // The drums struck come in no order.
    auto struck = [](std::vector<plan::drum_hit> hits) {
        std::vector<std::pair<std::uint64_t, int>> out;
        for (const plan::drum_hit& h : hits) out.emplace_back(h.tick, h.note);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(struck(plain.drums), struck(windowed.drums));
    // The onsets by time that the notes are spelt by.
    const auto& by_time = plain.harmony.segments();
    ASSERT_EQ(by_time.size(), windowed.harmony.segments().size());
    for (std::size_t i = 0; i < by_time.size(); ++i) {
        EXPECT_EQ(by_time[i].index, windowed.harmony.segments()[i].index);
        EXPECT_EQ(by_time[i].counts, windowed.harmony.segments()[i].counts);
    }
    ASSERT_EQ(plain.texts.size(), windowed.texts.size());
    for (std::size_t i = 0; i < plain.texts.size(); ++i) {
        EXPECT_EQ(plain.texts[i].tick, windowed.texts[i].tick);
        EXPECT_EQ(plain.texts[i].track, windowed.texts[i].track);
        EXPECT_EQ(plain.texts[i].text, windowed.texts[i].text);
        EXPECT_EQ(plain.texts[i].marker, windowed.texts[i].marker);
    }
    EXPECT_TRUE(plain.phases == windowed.phases);
    EXPECT_EQ(plain.grace_onsets, windowed.grace_onsets);
    EXPECT_EQ(plain.numbers, windowed.numbers);
    EXPECT_EQ(plain.first_pitched, windowed.first_pitched);
    EXPECT_EQ(plain.last_pitched, windowed.last_pitched);
    EXPECT_EQ(plain.pitches, windowed.pitches);
    EXPECT_EQ(plain.notes, windowed.notes);
    EXPECT_EQ(plain.end, windowed.end);
    EXPECT_EQ(plain.song_end, windowed.song_end);
    EXPECT_EQ(plain.moved_out, windowed.moved_out);
    EXPECT_EQ(plain.past_range, windowed.past_range);
    EXPECT_EQ(plain.drawing, windowed.drawing);
    EXPECT_EQ(plain.durations, windowed.durations);
    EXPECT_EQ(plain.closing_bass, windowed.closing_bass);
    EXPECT_EQ(plain.accents, windowed.accents);
    ASSERT_EQ(plain.damage.size(), windowed.damage.size());
    for (std::size_t i = 0; i < plain.damage.size(); ++i) {
        EXPECT_EQ(plain.damage[i].first, windowed.damage[i].first);
        EXPECT_EQ(describe(plain.damage[i].second), describe(windowed.damage[i].second));
    }
}

// What the plain passes find: the scan over the merge, then the notes
// weighed in a pass of their own where the choices need them.
song_facts plain_facts(const song_input& song, std::uint32_t division,
                       const plan::score_overrides& given) {
    return plain_passes().scan(song, division, true, given, nullptr);
}

// Every note of every track, drums too.
note_choice every_note(const smf::smf_layout& layout) {
    note_choice choice;
    choice.tracks.assign(layout.tracks.size(), 1);
    choice.channels.fill(true);
    return choice;
}

std::vector<std::string> named(const std::vector<std::pair<std::size_t, smf::problem>>& found) {
    std::vector<std::string> damage;
    for (const auto& [track, problem] : found)
        damage.push_back(std::to_string(track) + ": " + smf::describe(problem));
    return damage;
}

// The score and the damage, as the warnings name them, through the merge.
std::string drawn(const song_input& song, const score_plan& plan,
                  std::vector<std::string>& damage) {
    string_sink sink;
    out_buffer out(sink);
    song_facts facts = plain_facts(song, 96, {});
    if (plan.margin.on) place_on_beat(facts, row_span::of(plan));
    const auto found = draw_score(out, song, plan, facts.grace_onsets);
    out.flush();
    damage = named(found);
    return sink.text;
}

// The score drawn from the notes the first pass kept.
std::string drawn_kept(const song_input& song, const score_plan& plan,
                       std::vector<std::string>& damage) {
    kept_notes kept(song);
    song_facts facts = scan_song_by_windows(song, 96, true, {}, &kept);
    if (plan.margin.on) place_on_beat(facts, row_span::of(plan));
    string_sink sink;
    out_buffer out(sink);
    draw_kept_score(out, kept, song.tracks.size(), plan, facts);
    out.flush();
    damage = named(facts.damage);
    return sink.text;
}

TEST(Windowed, PassesGiveWhatThePlainPassesGive) {
    std::mt19937 random(77);
    std::size_t with_graces = 0;
    std::ptrdiff_t on_beat = 0;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        midi_bytes file = test::random_song(random, i % 2 == 0, i % 3 != 1);
        if (i % 7 == 3) file.resize(file.size() - random() % (file.size() / 2));  // damaged
        const smf::smf_layout layout = smf::read_layout(file);
        std::vector<std::size_t> tracks(layout.tracks.size());
        std::iota(tracks.begin(), tracks.end(), std::size_t{0});
        note_choice choice;
        choice.tracks.assign(layout.tracks.size(), 1);
        // Now and then a track left out, which draws nothing, damaged or not.
        if (i % 4 == 2) choice.tracks.back() = 0;
        choice.channels.fill(true);
        choice.drums = i % 3 == 0;
        choice.drum_lane = i % 3 == 1;
        choice.transpose = i % 5 == 0 ? 30 : 0;
        // The notes spelt by their harmony on most songs, as --score does.
        choice.spelt = i % 7 != 3;
        // A coarse scale now and then, as a division finer than vemra takes gets.
        const song_input song{
            file, layout, tracks, choice,
            smf::tick_scale(i % 4 == 1 ? layout.division * 100 : layout.division)};
        song_facts plain = plain_facts(song, 96, {});
        const song_facts windowed = scan_song_by_windows(song, 96, true, {});
        expect_same_facts(plain, windowed);
        with_graces += !plain.graces.empty();

        plan::score_overrides given;
        if (i % 6 == 0) given.start_bar = static_cast<std::int16_t>(i % 4 - 1);
        if (i % 8 == 0) given.display_resolution = 48;
        if (i % 5 == 2) given.centre_c_octave = static_cast<std::int16_t>(i % 7);
        const plan::score_choices chosen = choose_score(plain, layout.division, given, i % 3 == 1);
        score_plan plan = plan_score(plain, chosen, given, false);
        plan.spellings = plan::spell_by_harmony(plain.harmony, plan);
        // The margin on most songs, the drum lane on some, the verses on some.
        plain.words = pick_lyrics(plain.texts, false);
        if (i % 9 == 4) plain.words = one_verse(plain.words, 1);
        const bool margin = i % 10 != 0;
        if (margin) place_on_beat(plain, row_span::of(plan));
        on_beat += std::count_if(plain.grace_onsets.begin(), plain.grace_onsets.end(),
                                 [](const grace_onset& g) { return g.on_beat; });
        plan_margin(plan, plain, chosen.chosen, given, {margin, choice.drum_lane});
        std::vector<std::string> plain_damage;
        const std::string expected = drawn(song, plan, plain_damage);
        std::vector<std::string> kept_damage;
        EXPECT_EQ(drawn_kept(song, plan, kept_damage), expected);
        EXPECT_EQ(plain_damage, kept_damage);
    }
    // The songs hold grace notes, drawn apart where the margin is, and
    // some played on the beat.
    EXPECT_GT(with_graces, 30u);
    EXPECT_GT(on_beat, 10);
}

// Windows are laid out in the output buffer: a long score, over many
// fillings of the buffer, with words in some windows and a key change.
TEST(Windowed, ALongScoreAcrossTheOutputBuffer) {
    std::mt19937 random(5);
    std::vector<test::timed_note> notes;
    for (std::uint32_t tick = 0; tick < 300000;
         tick += 1 + static_cast<std::uint32_t>(random() % 40))
        notes.push_back(
            {tick, 1 + static_cast<int>(random() % 2), 24 + static_cast<int>(random() % 80), 30});
    std::vector<std::pair<std::uint32_t, midi_bytes>> metas{{0, test::time_sig(3, 2)},
                                                            {90000, test::key_sig(3)}};
    for (const std::uint32_t at : {5u, 700u, 64000u, 64010u, 150000u})
        metas.push_back({at, test::text(0x05, "la")});
    const midi_bytes file = test::smf(1, {test::track_of({}, metas), test::track_of(notes)}, 96);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1};
    note_choice choice;
    choice.tracks.assign(layout.tracks.size(), 1);
    choice.channels.fill(true);
    choice.spelt = true;
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    song_facts facts = scan_song(song, 96, true);
    const plan::score_choices chosen = choose_score(facts, layout.division, {}, false);
    score_plan plan = plan_score(facts, chosen, {}, false);
    plan.spellings = plan::spell_by_harmony(facts.harmony, plan);
    EXPECT_GT(plan.spellings.size(), 100u);  // blocks end where the spelling changes
    facts.words = pick_lyrics(facts.texts, false);
    plan_margin(plan, facts, chosen.chosen, {}, {});
    std::vector<std::string> damage;
    const std::string expected = drawn(song, plan, damage);
    EXPECT_GT(expected.size(), 4 * out_buffer::capacity);
    EXPECT_EQ(drawn_kept(song, plan, damage), expected);
}

// Songs of bars with notes and runs of empty bars, some with a word, a
// marker, a tempo or a key change in them, and tracks that end late: the
// long rests drawn from the notes kept are those drawn through the merge,
// with the margin and without, over several blocks, and cut at a row cap.
TEST(Windowed, LongRestsAndTheRowCapAreThoseOfTheMerge) {
    std::mt19937 random(41);
    int rests = 0, cuts = 0;  // songs that show them
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        std::vector<test::timed_note> notes;
        // Now and then bars of 60 whole notes, longer than a block of rows.
        std::vector<std::pair<std::uint32_t, midi_bytes>> metas{
            {0, i % 5 == 3 ? test::time_sig(60, 0) : test::time_sig(3, 2)}};
        std::uint32_t bar = 0;  // bars of 288 ticks
        for (int run = 0; run < 12; ++run) {
            // A few bars of notes, then a run of empty ones.
            for (int b = static_cast<int>(random() % 3); b > 0; --b, ++bar)
                for (std::uint32_t at = 0; at < 288;
                     at += 48 * (1 + static_cast<std::uint32_t>(random() % 3)))
                    notes.push_back({bar * 288 + at, 1 + static_cast<int>(random() % 2),
                                     30 + static_cast<int>(random() % 70), 40});
            const std::uint32_t empty = static_cast<std::uint32_t>(random() % 200);
            const std::uint32_t into =
                bar * 288 + static_cast<std::uint32_t>(random() % 288) * (empty > 0 ? empty : 1);
            switch (random() % 6) {
                case 0:
                    metas.push_back({into, test::text(0x05, "la")});
                    break;
                case 1:
                    metas.push_back({into, test::text(0x06, "Coda")});
                    break;
                case 2:
                    metas.push_back({into, test::tempo(400000)});
                    break;
                case 3:
                    metas.push_back({into - into % 288, test::key_sig(-2)});
                    break;
                default:
                    break;
            }
            bar += empty;
        }
        std::sort(metas.begin(), metas.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // The track of the metas may end long after the last note.
        const midi_bytes file =
            test::smf(1, {test::track_of({}, metas), test::track_of(notes)}, 96);
        const smf::smf_layout layout = smf::read_layout(file);
        const std::vector<std::size_t> tracks{0, 1};
        const note_choice choice = every_note(layout);
        const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
        song_facts facts = scan_song(song, 96, true);
        plan::score_overrides given;
        if (i % 3 == 1) given.start_bar = static_cast<std::int16_t>(1 + random() % 20);
        if (i % 4 == 2) given.display_resolution = 48;
        const plan::score_choices chosen = choose_score(facts, layout.division, given, false);
        score_plan plan = plan_score(facts, chosen, given, false);
        facts.words = pick_lyrics(facts.texts, false);
        plan_margin(plan, facts, chosen.chosen, given, {i % 5 != 0, false});
        if (i % 2 == 1) plan.row_cap = 1 + static_cast<std::int64_t>(random() % 3000);
        std::vector<std::string> damage;
        const std::string expected = drawn(song, plan, damage);
        EXPECT_EQ(drawn_kept(song, plan, damage), expected);
        rests += expected.find(" rest\r\n") != std::string::npos;
        cuts += expected.find("The score is cut here") != std::string::npos;
    }
    EXPECT_GT(rests, 30);
    EXPECT_GT(cuts, 5);
}

// Tracks out of step: the first ends early and the last starts late, each
// with windows the others lack, and signatures, keys and texts in two of
// them at the same ticks.
TEST(Windowed, TracksOutOfStep) {
    std::mt19937 random(9);
    auto notes_over = [&](std::uint32_t from, std::uint32_t to, int gap) {
        std::vector<test::timed_note> notes;
        for (std::uint32_t tick = from; tick < to;
             tick += 1 + static_cast<std::uint32_t>(random() % static_cast<unsigned>(gap)))
            notes.push_back({tick, 1 + static_cast<int>(random() % 3),
                             24 + static_cast<int>(random() % 80), 30});
        return notes;
    };
    const std::vector<std::pair<std::uint32_t, midi_bytes>> metas{
        {0, test::time_sig(3, 2)}, {700000, test::key_sig(2)}, {700000, test::text(0x05, "la")}};
    const midi_bytes file = test::smf(1,
                                      {test::track_of(notes_over(0, 300000, 30), metas),
                                       test::track_of(notes_over(100000, 900000, 400)),
                                       test::track_of(notes_over(1500000, 2400000, 50), metas)},
                                      96);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1, 2};
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    const song_facts windowed = scan_song_by_windows(song, 96, true, {});
    expect_same_facts(scan_song(song, 96, true), windowed);
    EXPECT_EQ(windowed.texts.size(), 2u);
}

// Many tracks one after another, each over a few windows of its own and
// some sharing them, under one track that plays throughout: each window and
// each block reads only the tracks playing in it, and the facts and the
// drawing are those of the merge. A later track's notes come before an
// earlier one's in some rows and windows.
TEST(Windowed, ManyTracksOneAfterAnother) {
    const std::vector<std::pair<std::uint32_t, midi_bytes>> no_metas;
    std::vector<test::timed_note> throughout;
    for (std::uint32_t tick = 0; tick < 3000000; tick += 9973)
        throughout.push_back({tick, 1, 40 + static_cast<int>(tick % 30), 200});
    std::vector<test::track_writer> tracks_made{test::track_of(throughout)};
    for (std::uint32_t t = 0; t < 90; ++t) {
        // Every fifth track begins a little before the one before it.
        const std::uint32_t start = t * 30000 + (t % 5 == 4 ? 0 : 7);
        std::vector<test::timed_note> notes;
        for (std::uint32_t k = 0; k < 6; ++k)
            notes.push_back({start + k * 8000, 2 + static_cast<int>(t % 3),
                             50 + static_cast<int>((t + k) % 25), 100});
        const std::vector<std::pair<std::uint32_t, midi_bytes>> words{
            {start, test::text(0x05, std::string(1, static_cast<char>('a' + t % 26)))}};
        tracks_made.push_back(test::track_of(notes, t % 4 == 0 ? words : no_metas));
    }
    const midi_bytes file = test::smf(1, tracks_made, 96);
    const smf::smf_layout layout = smf::read_layout(file);
    std::vector<std::size_t> tracks(layout.tracks.size());
    std::iota(tracks.begin(), tracks.end(), std::size_t{0});
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    song_facts plain = plain_facts(song, 96, {});
    expect_same_facts(plain, scan_song_by_windows(song, 96, true, {}));
    const plan::score_choices chosen = choose_score(plain, layout.division, {}, false);
    score_plan plan = plan_score(plain, chosen, {}, false);
    plain.words = pick_lyrics(plain.texts, false);
    plan_margin(plan, plain, chosen.chosen, {}, {true, false});
    std::vector<std::string> damage, kept_damage;
    EXPECT_EQ(drawn_kept(song, plan, kept_damage), drawn(song, plan, damage));
}

// Texts of several tracks at one tick are in the tracks' order, as the
// merge puts them, whichever track is read first, in one window and across
// windows.
TEST(Windowed, TextsOfOneTickInTrackOrder) {
    auto words = [](std::string_view mark) {
        std::vector<std::pair<std::uint32_t, midi_bytes>> texts;
        for (const std::uint32_t tick : {0u, 100u, 100u, 70000u, 200000u})
            texts.emplace_back(tick, test::text(0x05, std::string(mark) + std::to_string(tick)));
        return texts;
    };
    const midi_bytes file =
        test::smf(1,
                  {test::track_of({{0, 1, 60, 10}}, words("a")), test::track_of({}, words("b")),
                   test::track_of({{100, 2, 62, 10}}, words("c"))},
                  96);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1, 2};
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    const song_facts windowed = scan_song_by_windows(song, 96, true, {});
    expect_same_facts(plain_facts(song, 96, {}), windowed);
    ASSERT_EQ(windowed.texts.size(), 15u);
    EXPECT_EQ(windowed.texts[3].text, "a100");
    EXPECT_EQ(windowed.texts[5].text, "b100");
}

// A division finer than vemra takes: ticks 1 and 2 of the file are tick 1
// of the score. In F major, B flat in the first track at 2 and B natural in
// the second at 1 meet in one cell, where the later track's natural wins,
// whichever path draws them.
TEST(Windowed, NotesOfOneScoreTickDrawnInTrackOrderByEitherPath) {
    test::track_writer first, second;
    first.on(2, 1, 70).end();
    second.on(1, 2, 71).end();
    const midi_bytes file = test::smf(1, {first, second}, 9000);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1};
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    ASSERT_TRUE(song.scale.scales());
    const song_facts facts = scan_song(song, song.scale.division(), true);
    plan::score_overrides f_major;
    f_major.key = -1;
    const score_plan plan = plan_score(
        facts, choose_score(facts, song.scale.division(), f_major, false), f_major, false);
    std::vector<std::string> damage, kept_damage;
    const std::string expected = drawn(song, plan, damage);
    EXPECT_EQ(drawn_kept(song, plan, kept_damage), expected);
    // The key's line, the bar row, the row of the notes.
    const std::string row = expected.substr(expected.find("\n", expected.find("\n") + 1) + 1);
    EXPECT_EQ(row.substr(0, row.find('\r')),
              "                    | | | | |   | | n | |                     ");
}

// The notes kept take a record each, within a room of a record for every 3
// bytes of the tracks: tracks of nothing but note-ons of 3 bytes (running
// status), of a note to a window, and of a note to a window in 5 bytes,
// keep every note.
TEST(Windowed, TracksOfTheFewestBytesANoteKeepAllTheirNotes) {
    test::track_writer dense, sparse, thin;
    dense.on(0, 1, 60);
    for (int i = 1; i < 30000; ++i) dense.raw({0, 40 + i % 50, 1 + i % 100});
    for (int i = 0; i < 300; ++i) sparse.on(i == 0 ? 0 : 70000, 2, 40 + i % 60);
    thin.on(65535, 3, 50);
    for (int i = 0; i < 300; ++i) thin.raw({0x84, 0x80, 0x00, 50 + i % 9, 9});  // 65536 later
    const midi_bytes file = test::smf(1, {dense.end(), sparse.end(), thin.end()}, 96);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1, 2};
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    const song_facts facts = scan_song(song, 96, true);
    ASSERT_EQ(facts.notes, 30000u + 300u + 301u);
    const score_plan plan =
        plan_score(facts, choose_score(facts, layout.division, {}, false), {}, false);
    std::vector<std::string> damage, kept_damage;
    const std::string expected = drawn(song, plan, damage);
    EXPECT_EQ(drawn_kept(song, plan, kept_damage), expected);
    EXPECT_EQ(kept_damage, damage);
}

// A song whose notes sound for a while, of every loudness: some ended by a
// note-on of velocity 0 or by none at all, some struck again on their key
// before they end, drums among them, some far apart across windows. The
// music starts on the bar or a few beats into it (or a bar later), on the
// beat or just off it; the meter is one signature's, two alike in two
// tracks, two unlike, one after the first note, or none; the key none, a
// C major at tick 0 that may be a default (before a later key in an
// earlier track), or another.
midi_bytes weighed_song(std::mt19937& random) {
    auto pick = [&random](unsigned n) { return static_cast<std::uint32_t>(random() % n); };
    const std::uint32_t divisions[] = {96, 120, 480};
    const std::uint32_t division = divisions[pick(3)];
    const std::uint32_t numerator = 2 + pick(5);
    const std::uint32_t power = 1 + pick(3);
    const std::uint32_t beat = 4 * division >> power;
    const std::uint32_t bar = beat * numerator;
    const std::uint32_t origin = pick(3) == 0 ? bar : 0;
    std::uint32_t start = origin + beat * pick(numerator + 1) + (pick(4) == 0 ? pick(5) : 0);
    if (pick(6) == 0) start += bar;
    struct event {
        std::uint32_t tick;
        midi_bytes bytes;
    };
    const std::uint32_t count = 1 + pick(3);
    std::vector<std::vector<event>> tracks(count);
    for (std::uint32_t t = 0; t < count; ++t) {
        // Any track may start first.
        std::uint32_t tick = start + beat * pick(3);
        int key = 60;
        for (std::uint32_t n = 40 + pick(100); n > 0; --n) {
            const int channel = pick(8) == 0 ? 9 : static_cast<int>(t);
            if (pick(3) != 0) key = 30 + static_cast<int>(pick(60));
            const auto on = static_cast<std::uint8_t>(0x90 | channel);
            const auto k = static_cast<std::uint8_t>(key);
            tracks[t].push_back({tick, {on, k, static_cast<std::uint8_t>(1 + pick(127))}});
            const std::uint32_t end = tick + pick(3 * beat);
            switch (pick(6)) {
                case 0:
                    break;  // no note-off
                case 1:
                    tracks[t].push_back({end, {on, k, 0}});
                    break;
                default:
                    tracks[t].push_back({end,
                                         {static_cast<std::uint8_t>(0x80 | channel), k,
                                          static_cast<std::uint8_t>(pick(128))}});
            }
            tick += pick(10) == 0 ? 20000 + pick(30000) : beat / (1 + pick(4)) * pick(3);
        }
    }
    auto place = [&](std::uint32_t tick, midi_bytes meta) {
        tracks[pick(count)].push_back({tick, std::move(meta)});
    };
    switch (pick(6)) {
        case 0:
            break;
        case 1:  // alike, the later one in any track
            place(origin, test::time_sig(static_cast<int>(numerator), static_cast<int>(power)));
            place(origin + bar * pick(3),
                  test::time_sig(static_cast<int>(numerator), static_cast<int>(power)));
            break;
        case 2:  // unlike
            place(origin, test::time_sig(static_cast<int>(numerator), static_cast<int>(power)));
            place(origin + bar * (1 + pick(8)), test::time_sig(3, 3));
            break;
        case 3:  // after the first note
            place(start + 1 + pick(100000),
                  test::time_sig(static_cast<int>(numerator), static_cast<int>(power)));
            break;
        default:
            place(origin, test::time_sig(static_cast<int>(numerator), static_cast<int>(power)));
    }
    switch (pick(5)) {
        case 0:
            break;
        case 1:
            place(0, test::key_sig(0));
            break;
        case 3:  // in two tracks, the later first
            tracks[count - 1].push_back({0, test::key_sig(0)});
            tracks[0].push_back({1 + pick(100), test::key_sig(3)});
            break;
        case 2:
            place(pick(3) == 0 ? 0 : 1 + pick(70000),
                  test::key_sig(static_cast<int>(pick(13)) - 6));
            break;
        default:
            place(0, test::key_sig(0));
            place(0, test::key_sig(2));
    }
    std::vector<test::track_writer> writers;
    for (std::vector<event>& events : tracks) {
        std::stable_sort(events.begin(), events.end(),
                         [](const event& a, const event& b) { return a.tick < b.tick; });
        test::track_writer w;
        std::uint32_t at = 0;
        for (const event& e : events) {
            w.delta(e.tick - at);
            for (const std::uint8_t b : e.bytes) w.raw({b});
            at = e.tick;
        }
        writers.push_back(w.end());
    }
    return test::smf(1, writers, static_cast<int>(division));
}

// How long and how loud the notes are, weighed as the first pass reads
// them, against the pass of their own over the tracks: with the key and
// the bars to choose, with one of them given, and with the ticks scaled.
TEST(Windowed, FirstPassWeighsTheNotesAsThePlainPassDoes) {
    std::mt19937 random(31);
    int keys_guessed = 0, bars_weighed = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        const midi_bytes file = weighed_song(random);
        const smf::smf_layout layout = smf::read_layout(file);
        std::vector<std::size_t> tracks(layout.tracks.size());
        std::iota(tracks.begin(), tracks.end(), std::size_t{0});
        note_choice choice = every_note(layout);
        choice.drums = i % 2 == 0;
        choice.transpose = i % 7 == 0 ? 40 : 0;
        const std::uint32_t division = i % 5 == 1 ? 48 : layout.division;
        const song_input song{
            file, layout, tracks, choice,
            smf::tick_scale(i % 9 == 4 ? layout.division * 100 : layout.division)};
        plan::score_overrides given;
        if (i % 6 == 1) given.key = 2;
        if (i % 6 == 2) given.bar_offset = 1;
        if (i % 6 == 3) given.beats_per_bar = 3;
        const song_facts plain = plain_facts(song, division, given);
        expect_same_facts(plain, scan_song_by_windows(song, division, true, given));
        keys_guessed += plain.durations != plan::pitch_counts{};
        bars_weighed += !plain.accents.empty();
    }
    // Both choices were made often enough to tell.
    EXPECT_GT(keys_guessed, 100);
    EXPECT_GT(bars_weighed, 20);
}

// The first key signature in the merge's order is the earliest, whichever
// track has it: a C major at tick 0 in the last track, a default for notes
// of E major, comes before a later key in the first, which the first pass
// reads first; and the notes are weighed for the guess.
TEST(Windowed, AKeyOfALaterTrackAtTickZeroIsTheFirst) {
    std::vector<test::timed_note> scale;
    const int e_major[] = {64, 66, 68, 69, 71, 73, 75, 76};
    for (std::uint32_t i = 0; i < 64; ++i)
        scale.push_back({96 * i, 1 + static_cast<int>(i % 2), e_major[i % 8], 20 + 7 * (i % 5)});
    const midi_bytes file = test::smf(1,
                                      {test::track_of(scale, {{40, test::key_sig(2)}}),
                                       test::track_of(scale, {{0, test::key_sig(0)}})},
                                      96);
    const smf::smf_layout layout = smf::read_layout(file);
    const std::vector<std::size_t> tracks{0, 1};
    const note_choice choice = every_note(layout);
    const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
    const song_facts plain = plain_facts(song, 96, {});
    ASSERT_NE(plain.durations, plan::pitch_counts{});
    expect_same_facts(plain, scan_song_by_windows(song, 96, true, {}));
}

// The closing bass is the lowest of the notes that end last, whichever track
// and whenever struck: not the last note struck, nor the lowest struck last.
TEST(Windowed, TheClosingBassIsTheLowestOfTheNotesEndingLast) {
    struct case_ {
        const char* name;
        std::vector<test::timed_note> melody, bass;
        unsigned closing;
    };
    const std::vector<test::timed_note> melody{{0, 1, 72, 96}, {96, 1, 74, 96}, {192, 1, 76, 96}};
    const case_ cases[] = {
        {"a bass held under the last melody note", melody, {{0, 2, 57, 288}}, 9},
        {"a melody note after the bass ends", melody, {{0, 2, 48, 192}}, 4},
        {"a bass held past the melody", melody, {{0, 2, 50, 96}, {96, 2, 62, 480}}, 2},
        {"a chord ending together", {{0, 1, 67, 384}, {0, 1, 64, 384}}, {{0, 2, 72, 384}}, 4},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        const midi_bytes file =
            test::smf(1, {test::track_of(c.melody), test::track_of(c.bass)}, 96);
        const smf::smf_layout layout = smf::read_layout(file);
        const std::vector<std::size_t> tracks{0, 1};
        const note_choice choice = every_note(layout);
        const song_input song{file, layout, tracks, choice, smf::tick_scale(layout.division)};
        const song_facts plain = plain_facts(song, 96, {});
        EXPECT_EQ(plain.closing_bass, std::optional<unsigned>(c.closing));
        expect_same_facts(plain, scan_song_by_windows(song, 96, true, {}));
    }
}

TEST(Windowed, AFileOfNoTracksHasNoNotes) {
    const midi_bytes file = test::header(0, 0);
    const smf::smf_layout layout = smf::read_layout(file);
    note_choice choice;
    choice.channels.fill(true);
    const song_input song{file, layout, {}, choice, smf::tick_scale(layout.division)};
    const song_facts windowed = scan_song_by_windows(song, 96, true, {});
    expect_same_facts(scan_song(song, 96, true), windowed);
    EXPECT_EQ(windowed.notes, 0u);
}

}  // namespace
}  // namespace vemra::midi
