// The margin of vemra-midi --score, on songs made here: bar numbers, beats
// and meters, tempos, key names, the drum lane, words and verses, karaoke
// headers and markers; and every line with margin text ends in that text.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/score_lines.hpp"
#include "testing/smf_writer.hpp"
#include "testing/song_maker.hpp"

namespace vemra::test {
namespace {

// Every line of a score without its CR LF.
std::vector<std::string> lines_of(const std::string& score) {
    std::vector<std::string> out;
    std::istringstream in(score);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        out.push_back(line);
    }
    return out;
}

// What stands right of the 62 columns of each staff line, blanks and all
// ("Key is:" and legend lines left out).
std::vector<std::string> margins(const std::string& score) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(score))
        if (!line.starts_with("Key is:") && !line.starts_with("Drums:"))
            out.push_back(line.size() > 62 ? line.substr(62) : "");
    return out;
}

// The staff: every line's 62 columns but the "Key is:" and legend lines.
std::vector<std::string> staff_of(const std::string& score) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(score))
        if (!line.starts_with("Key is:") && !line.starts_with("Drums:"))
            out.push_back(line.substr(0, 62));
    return out;
}

std::vector<timed_note> notes_every(std::uint32_t step, std::uint32_t end) {
    std::vector<timed_note> notes;
    for (std::uint32_t tick = 0; tick < end; tick += step) notes.push_back({tick, 1, 60, step});
    return notes;
}

TEST(Margin, BarNumbersFromAPickupWithMetersAndBeats) {
    // A pickup of one eighth, two bars of 4/4, then 3/4: eighths all along (-D8).
    const midi_bytes song =
        smf(1, {track_of({}, {{0, time_sig(1, 3)}, {48, time_sig(4, 2)}, {816, time_sig(3, 2)}}),
                track_of(notes_every(48, 48 + 768 + 576))});
    const std::vector<std::string> m = margins(run_vemra_midi(song, {"--score"}).out);
    // The pickup is bar 0; beats are quarters, two rows each.
    const std::vector<std::string> expected{
        "  0 1/8", "",  // the pickup: its bar row and its one row
        "  1 4/4", "",    "", " .2", "", " .3", "",    " .4",     "",    "  2", "",
        "",        " .2", "", " .3", "", " .4", "",    "  3 3/4", "",    "",    " .2",
        "",        " .3", "", "  4", "", "",    " .2", "",        " .3", ""};
    EXPECT_EQ(m, expected);
    // -L2 starts at the bar numbered 2, the third drawn after the pickup,
    // and names the meter in force there.
    const std::vector<std::string> from_2 = margins(run_vemra_midi(song, {"--score", "-L2"}).out);
    ASSERT_FALSE(from_2.empty());
    EXPECT_EQ(from_2.front(), "  2 4/4");
    // With -B the bars are as given: numbered, with no meter, beats of quarters.
    const std::vector<std::string> given = margins(run_vemra_midi(song, {"--score", "-B6"}).out);
    EXPECT_EQ(std::vector<std::string>(given.begin(), given.begin() + 8),
              (std::vector<std::string>{"  1", "", "", " .2", "", " .3", "", "  2"}));
}

// A note held long past the last onset, to the track's end, is shown to the
// end of the bar after the last one with a note; the bars after it, to the
// song's end, are a long rest, in a lane as wide as the last bar's number.
TEST(Margin, HeldNotesEndWithTheMusicAndTheRestFollows) {
    const midi_bytes song = smf(1, {track_of({{0, 1, 60, 96 * 4 * 1200}, {96, 1, 64, 96}})});
    const outcome r = run_vemra_midi(song, {"--score", "--held"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("+-+-+ . . . . . . . . . .     1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("+-+-+ . . . . . . . . . .     2\r\n"
                         "                    | | | | | : | | | | |                     \r\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("+-+-+ . . . . . . . . . .     3\r\n"
                         "                    | | | | |   | | | | |                     \r\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(r.out.ends_with(" 1197 bars rest\r\n")) << r.out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 63) {
            EXPECT_FALSE(line.ends_with(" \r")) << line;
        }
    }
}

TEST(Margin, BeatsAtSeveralGrids) {
    struct grid_case {
        const char* grid;
        int numerator, power;
        std::vector<std::string> first_bar;  // the margins of its rows
    };
    const grid_case cases[] = {
        {"-D4", 4, 2, {"", " .2", " .3", " .4"}},
        {"-D16", 2, 2, {"", "", "", "", " .2", "", "", ""}},
        {"-D8", 3, 3, {"", " .2", " .3"}},
        {"-D4", 6, 2, {"", " .2", " .3", " .4", " .5", " .6"}},
        // Compound meters: beats of three eighths or sixteenths.
        {"-D8", 6, 3, {"", "", "", " .2", "", ""}},
        {"-D8", 9, 3, {"", "", "", " .2", "", "", " .3", "", ""}},
        {"-D8", 12, 3, {"", "", "", " .2", "", "", " .3", "", "", " .4", "", ""}},
        {"-D16", 6, 4, {"", "", "", " .2", "", ""}},
        {"-D16", 6, 3, {"", "", "", "", "", "", " .2", "", "", "", "", ""}},
        {"-D4", 6, 3, {"", "", ""}},  // rows of two eighths: no beat opens a row
        // Ten rows a whole note: of the quarters only the third opens a row.
        {"-D10", 4, 2, {"", "", "", "", "", " .3", "", "", "", ""}},
        // Five rows a bar of 2/4, a beat every two and a half: none but the first.
        {"-D10", 2, 2, {"", "", "", "", ""}},
        // Half notes: the second opens row 5 of 10.
        {"-D10", 2, 1, {"", "", "", "", "", " .2", "", "", "", ""}},
    };
    for (const grid_case& c : cases) {
        SCOPED_TRACE(c.grid + std::to_string(c.numerator));
        const midi_bytes song = smf(1, {track_of({}, {{0, time_sig(c.numerator, c.power)}}),
                                        track_of(notes_every(96, 96 * 8))});
        const std::vector<std::string> m = margins(run_vemra_midi(song, {"--score", c.grid}).out);
        ASSERT_GT(m.size(), c.first_bar.size());
        EXPECT_EQ(m[0], "  1 " + std::to_string(c.numerator) + "/" + std::to_string(1 << c.power));
        EXPECT_EQ(
            std::vector<std::string>(
                m.begin() + 1, m.begin() + 1 + static_cast<std::ptrdiff_t>(c.first_bar.size())),
            c.first_bar);
    }
}

// At ten rows a whole note the words of every eighth stand in rows that
// mostly open no beat: those have no beat mark.
TEST(Margin, WordsOffTheBeatsAtAGridTheMeterDoesNotDivide) {
    std::vector<std::pair<std::uint32_t, midi_bytes>> words;
    for (std::uint32_t tick = 0; tick < 384; tick += 48) words.push_back({tick, text(0x05, "la")});
    const midi_bytes song =
        smf(1, {track_of({}, {{0, time_sig(4, 2)}}), track_of(notes_every(48, 384 * 2), words)});
    // Eighths of 48 ticks at rows of 38.4: rows 0, 1, 3, 4, 5, 6, 8 and 9.
    std::vector<std::string> m = margins(run_vemra_midi(song, {"--score", "-D10"}).out);
    m.resize(12);
    EXPECT_EQ(m, (std::vector<std::string>{"  1 4/4", "    la", "    la", "", "    la", "    la",
                                           " .3 la", "    la", "", "    la", "    la", "  2"}));
}

TEST(Margin, TemposWhereTheyAreSetOrChange) {
    const midi_bytes song = smf(1, {track_of({}, {{0, tempo(500000)},
                                                  {384, tempo(400000)},
                                                  {480, tempo(400000)},
                                                  {576, tempo(652174)}}),
                                    track_of(notes_every(96, 96 * 8))});
    const std::vector<std::string> m = margins(run_vemra_midi(song, {"--score"}).out);
    const std::vector<std::string> expected{"  1 4/4", "    q=120", " .2", " .3",      " .4",
                                            "  2",     "    q=150", " .2", " .3 q=92", " .4"};
    EXPECT_EQ(m, expected);
}

// The tempo and the words share the last lane, the tempo first where both
// stand in one row; with the drum lane, the lane starts after it. Bar rows
// hold neither: the meter there takes columns the others' rows use.
TEST(Margin, TemposAndWordsShareTheLastLane) {
    const midi_bytes song = smf(
        1,
        {track_of({}, {{0, tempo(500000)}, {192, tempo(652174)}}),
         track_of({{0, 1, 60, 96}, {0, 10, 36, 96}, {288, 1, 64, 96}},
                  {{0, text(0x05, "Twin")}, {192, text(0x05, "kle")}, {288, text(0x05, "twin")}})});
    EXPECT_EQ(
        margins(run_vemra_midi(song, {"--score"}).out),
        (std::vector<std::string>{"  1 4/4", "    q=120 Twin", " .2", " .3 q=92 kle", " .4 twin"}));
    EXPECT_EQ(margins(run_vemra_midi(song, {"--score", "--drums"}).out),
              (std::vector<std::string>{"  1 4/4", "    B      q=120 Twin", " .2",
                                        " .3        q=92 kle", " .4        twin"}));
}

// A text too wide for 80 columns goes on in the free rows after it: broken
// at its last blank that fits, up to the next row with a text or a tempo;
// one without such a blank, or with no free row, stays whole. --textconv
// keeps every text on its row.
TEST(Margin, TextsTooWideForEightyColumnsGoOnInTheFreeRowsAfter) {
    const midi_bytes song =
        smf(1, {track_of({}, {{0, tempo(500000)}, {288, tempo(400000)}}),
                track_of(notes_every(96, 96 * 8), {{0, text(0x05, "Twinkle twinkle little star")},
                                                   {192, text(0x05, "How I wonder what")},
                                                   {480, text(0x05, "Supercalifragilistic")},
                                                   {576, text(0x05, "up above the world")}})});
    // Rows of a quarter: "twinkle little star" meets the next text's row,
    // "How I wonder what" a tempo's, and the last breaks twice.
    EXPECT_EQ(
        margins(run_vemra_midi(song, {"--score"}).out),
        (std::vector<std::string>{"  1 4/4", "    q=120 Twinkle", " .2 twinkle little star",
                                  " .3 How I wonder what", " .4 q=150", "  2", "",
                                  " .2 Supercalifragilistic", " .3 up above the", " .4 world"}));
    // The score's last row has no rows after it: none is drawn for a text.
    const midi_bytes ending =
        smf(1, {track_of({{0, 1, 60, 96}, {288, 1, 62, 96}},
                         {{288, text(0x05, "Twinkle twinkle little star")}})});
    EXPECT_EQ(
        margins(run_vemra_midi(ending, {"--score"}).out),
        (std::vector<std::string>{"  1 4/4", "", " .2", " .3", " .4 Twinkle twinkle little star"}));
    const std::string conversion = run_vemra_midi(song, {"--textconv"}).out;
    EXPECT_NE(conversion.find(" q=120 Twinkle twinkle little star\n"), std::string::npos)
        << conversion;
    // A mark in parentheses, as grace notes are named, is not broken.
    const midi_bytes marked =
        smf(1, {track_of(notes_every(96, 96 * 4), {{96, text(0x05, "sing (la la la la la la)")}})});
    EXPECT_EQ(
        margins(run_vemra_midi(marked, {"--score"}).out),
        (std::vector<std::string>{"  1 4/4", "", " .2 sing", " .3 (la la la la la la)", " .4"}));
}

// Grace notes as players strike them, a moment before the beat or on it with
// the note just after: in the margin of their note's row, spelt in the key,
// not on the staff nor held there, and not in the grid's way.
TEST(Margin, GraceNotesOfAPlayedSongBesideTheirNotes) {
    // Four bars of eighths in G at 192 ticks a quarter, over a G held on
    // another channel; three grace notes, the first a G too.
    auto melody = [](bool graces) {
        std::vector<timed_note> notes{{0, 2, 67, 96 * 32}};
        for (std::uint32_t i = 0; i < 32; ++i) {
            std::uint32_t tick = 96 * i;
            const int note = 60 + static_cast<int>(i % 4) * 2;
            if (graces && i == 4) notes.push_back({tick - 20, 1, 67, 16});
            if (graces && i == 13) notes.push_back({tick - 10, 1, 70, 8});
            if (graces && i == 22) {
                notes.push_back({tick, 1, 71, 14});
                tick += 15;
            }
            notes.push_back({tick, 1, note, 90});
        }
        return smf(1, {track_of(notes)}, 192);
    };
    // Alone, the grace notes would take rows of a thirty-second.
    EXPECT_EQ(run_vemra_midi(melody(true), {"--options"}).out, "-T192 -B8 -D8 -K1\n");
    // On the grid chosen, and on one of thirty-seconds, on which the note
    // after a grace note played on the beat lies nearer the next row line:
    // it is drawn with the grace note, on the beat.
    for (const std::size_t rows : {1u, 4u}) {
        for (const char* held : {"", "--held"}) {
            std::vector<std::string> args{"--score"};
            if (rows > 1) args.push_back("-D32");
            if (*held != '\0') args.push_back(held);
            const outcome with = run_vemra_midi(melody(true), args);
            const outcome without = run_vemra_midi(melody(false), args);
            EXPECT_EQ(with.status, 0) << with.err;
            EXPECT_EQ(staff_of(with.out), staff_of(without.out)) << held << rows;
            std::vector<std::string> marks = margins(without.out);
            // The rows of the fifth, fourteenth and twenty-third notes, a
            // bar row before each bar's eighths.
            auto row_of = [rows](std::size_t note) {
                return 1 + note / 8 * (8 * rows + 1) + note % 8 * rows;
            };
            ASSERT_GT(marks.size(), row_of(22));
            for (const auto& [note, mark] : {std::pair<std::size_t, const char*>{4, "(grace G4)"},
                                             {13, "(grace A#4)"},
                                             {22, "(grace B4)"}})
                marks[row_of(note)] +=
                    (marks[row_of(note)].empty() ? "    " : " ") + std::string(mark);
            EXPECT_EQ(margins(with.out), marks) << held << rows << with.out;
        }
    }
}

TEST(Margin, KeyNamesMajorAndMinor) {
    struct key_case {
        std::vector<std::pair<std::uint32_t, midi_bytes>> metas;
        std::vector<std::string> args;
        std::vector<std::string> key_lines;
    };
    const key_case cases[] = {
        {{{0, key_sig(-1, true)}, {384, key_sig(2)}},
         {"--score"},
         {"Key is:-1 D minor", "Key is:2 D major"}},
        {{{0, key_sig(3)}, {384, key_sig(0, true)}},
         {"--score"},
         {"Key is:3 A major", "Key is:0 A minor"}},
        {{{0, key_sig(-6)}}, {"--score"}, {"Key is:-6 Gb major"}},
        {{}, {"--score"}, {"Key is:0 C major"}},  // a guess: major
        {{{0, key_sig(-1, true)}}, {"--score", "-K4"}, {"Key is:4 E major"}},
        {{{0, key_sig(-1, true)}, {384, key_sig(2)}}, {"--plain"}, {"Key is:-1", "Key is:2"}},
    };
    for (const key_case& c : cases) {
        const midi_bytes song = smf(1, {track_of({}, c.metas), track_of(notes_every(96, 768))});
        std::vector<std::string> keys;
        for (const std::string& line : lines_of(run_vemra_midi(song, c.args).out))
            if (line.starts_with("Key is:")) keys.push_back(line);
        EXPECT_EQ(keys, c.key_lines);
    }
}

TEST(Margin, DrumsInALaneWithTheStaffUnchanged) {
    const midi_bytes song = smf(1, {track_of({{0, 1, 60, 96},
                                              {0, 10, 36, 96},
                                              {0, 10, 42, 96},
                                              {96, 10, 38, 96},
                                              {96, 10, 49, 96},
                                              {192, 10, 45, 96},
                                              {192, 10, 56, 96},
                                              {288, 1, 64, 96}})});
    const std::string with_drums = run_vemra_midi(song, {"--score", "--drums"}).out;
    const std::string without = run_vemra_midi(song, {"--score"}).out;
    EXPECT_EQ(staff_of(with_drums), staff_of(without));
    const std::vector<std::string> lines = lines_of(with_drums);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "Drums: B bass drum, S snare and claps, H hi-hat, T toms, C cymbals, P other "
              "percussion");
    EXPECT_EQ(margins(with_drums),
              (std::vector<std::string>{"  1 4/4", "    B H", " .2  S  C", " .3    T P", " .4"}));
    // --plain has no drums at all, the staff the same.
    EXPECT_EQ(run_vemra_midi(song, {"--plain", "--drums"}).out,
              run_vemra_midi(song, {"--plain"}).out);
    EXPECT_EQ(staff_of(run_vemra_midi(song, {"--plain", "--drums"}).out), staff_of(without));
}

TEST(Margin, WordsVersesKaraokeHeadersAndMarkers) {
    const midi_bytes song = smf(1, {track_of({{0, 1, 60, 96}, {96, 1, 62, 96}, {288, 1, 64, 96}},
                                             {{0, text(0x01, "Copyright")},
                                              {0, text(0x06, "Verse")},
                                              {0, text(0x05, "ci")},
                                              {0, text(0x05, "take ")},
                                              {20, text(0x05, "ty ")},
                                              {20, text(0x05, "it")},
                                              {96, text(0x07, "  Solo ")},
                                              {192, text(0x05, "kle\r")}})});
    EXPECT_EQ(margins(run_vemra_midi(song, {"--score"}).out),
              (std::vector<std::string>{"  1 4/4", "    [Verse] city / take it", " .2 [Solo]",
                                        " .3 kle", " .4"}));
    EXPECT_EQ(
        margins(run_vemra_midi(song, {"--score", "--verse", "2"}).out),
        (std::vector<std::string>{"  1 4/4", "    [Verse] take it", " .2 [Solo]", " .3", " .4"}));
    // Three verses at one tick, in the order they came, and the third alone.
    const midi_bytes verses =
        smf(1, {track_of({{0, 1, 60, 96}, {96, 1, 62, 96}}, {{0, text(0x05, "One")},
                                                             {0, text(0x05, "Two")},
                                                             {0, text(0x05, "Three")},
                                                             {96, text(0x05, "la")}})});
    EXPECT_EQ(
        margins(run_vemra_midi(verses, {"--score"}).out),
        (std::vector<std::string>{"  1 4/4", "    One / Two / Three", " .2 la", " .3", " .4"}));
    EXPECT_EQ(margins(run_vemra_midi(verses, {"--score", "--verse", "3"}).out),
              (std::vector<std::string>{"  1 4/4", "    Three", " .2", " .3", " .4"}));
    // A karaoke file: its words after the last header line of the words' track.
    const midi_bytes karaoke = smf(1, {track_of({}, {{0, text(0x01, "@KMIDI KARAOKE FILE")}}),
                                       track_of({}, {{0, text(0x01, "@TTwinkle")},
                                                     {0, text(0x01, "DURATION: 46")},
                                                     {0, text(0x01, "@TMMA")},
                                                     {0, text(0x01, "\\Twin")},
                                                     {96, text(0x01, "/kle")}}),
                                       track_of({{0, 1, 60, 96}, {96, 1, 62, 96}})});
    memory_files files;
    files.files["song.kar"] = std::string(karaoke.begin(), karaoke.end());
    EXPECT_EQ(margins(run_vemra_midi_on({"--score", "song.kar"}, files).out),
              (std::vector<std::string>{"  1 4/4", "    Twin", " .2 kle", " .3", " .4"}));
}

TEST(Margin, LinesWithMarginTextEndInIt) {
    std::mt19937 random(31);
    for (int i = 0; i < 40; ++i) {
        const midi_bytes song = random_song(random, i % 2 == 0);
        for (const char* grid : {"-D4", "-D16", "-D48"}) {
            const outcome score = run_vemra_midi(song, {"--score", "--drums", grid});
            ASSERT_EQ(score.status, 0) << score.err;
            ASSERT_TRUE(score.out.ends_with("\r\n"));
            for (const std::string& line : lines_of(score.out)) {
                if (line.starts_with("Key is:") || line.starts_with("Drums:")) continue;
                ASSERT_GE(line.size(), 62u) << line;
                if (line.size() > 62) {
                    EXPECT_EQ(line[62], ' ') << line;
                    EXPECT_NE(line.back(), ' ') << line;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vemra::test
