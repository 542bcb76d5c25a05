// vemra-midi --score, run in-process, its staff as --plain draws it: the same
// score as the two-command pipeline where that can hold, and what only --score
// draws: meter and key changes, held notes, and the options given to it. The
// margin's own tests are in margin_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// `vemra-midi --no-drums f | vemra $(vemra-midi --options --no-drums f)`, with
// `filters` on both vemra-midi commands, and `given` in place of what
// --options says.
std::string pipeline(const midi_bytes& file, const std::vector<std::string>& filters,
                     const std::vector<std::string>& given = {}) {
    const outcome events = run_vemra_midi(file, with({"--no-drums"}, filters));
    const outcome options = run_vemra_midi(file, with({"--options", "--no-drums"}, filters));
    std::vector<std::string> args = words_of(options.out);
    for (const std::string& g : given) {
        std::erase_if(args, [&](const std::string& a) { return a.substr(0, 2) == g.substr(0, 2); });
        args.push_back(g);
    }
    return run_vemra(args, events.out).out;
}

// The 62 columns of every line but the "Key is:" lines.
std::string staff_of(const std::string& score) {
    std::string out;
    std::istringstream in(score);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("Key is:")) out += line.substr(0, 62) + "\n";
    return out;
}

TEST(Score, EqualsThePipelineOnSongsOfOneMeterAndOneKey) {
    std::mt19937 random(2024);
    const std::vector<std::vector<std::string>> filters = {
        {}, {"--transpose", "5"}, {"--channel", "1"}, {"--track", "2"}};
    for (int i = 0; i < 60; ++i) {
        const midi_bytes song = random_song(random, false);
        const std::vector<std::string>& f = filters[static_cast<std::size_t>(i) % filters.size()];
        const outcome score = run_vemra_midi(song, with({"--plain"}, f));
        ASSERT_EQ(score.status, 0) << i << score.err;
        ASSERT_EQ(score.out, pipeline(song, f)) << "song " << i;
        // With the margin, the staff is the same, apart from the keys' names.
        const outcome margin = run_vemra_midi(song, with({"--score"}, f));
        ASSERT_EQ(margin.status, 0);
        ASSERT_EQ(staff_of(margin.out), staff_of(score.out)) << "song " << i;
    }
    // Given options win, as they do on vemra's command line.
    const std::vector<std::string> given = {"-D16", "-B12", "-K-3", "-L2", "-C5", "-T120"};
    for (int i = 0; i < 10; ++i) {
        const midi_bytes song = random_song(random, false);
        const outcome score = run_vemra_midi(song, with({"--plain"}, given));
        ASSERT_EQ(score.status, 0) << i << score.err;
        ASSERT_EQ(score.out, pipeline(song, {}, given)) << "song " << i;
    }
}

// The staff rows that a bar row stands before, counted from 0.
std::vector<int> bar_openings(const std::string& score) {
    std::vector<int> opened;
    int row = 0;
    bool bar_next = false;
    std::istringstream in(score);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Key is:")) continue;
        if (line + "\n" == bar) {
            bar_next = true;
            continue;
        }
        if (bar_next) opened.push_back(row);
        bar_next = false;
        ++row;
    }
    return opened;
}

TEST(Score, BarsFollowEveryTimeSignatureFromItsRow) {
    // A pickup of one eighth, two bars of 4/4, then 3/4: eighths all along.
    std::vector<timed_note> eighths;
    for (std::uint32_t tick = 0; tick < 48 + 768 + 576; tick += 48)
        eighths.push_back({tick, 1, 60, 48});
    const midi_bytes song =
        smf(1, {track_of({}, {{0, time_sig(1, 3)}, {48, time_sig(4, 2)}, {816, time_sig(3, 2)}}),
                track_of(eighths)});
    const outcome options = run_vemra_midi(song, {"--options"});
    EXPECT_EQ(options.out, "-T96 -B8 -D8 -K0\n");
    const outcome score = run_vemra_midi(song, {"--plain"});
    EXPECT_EQ(score.status, 0);
    EXPECT_EQ(bar_openings(score.out), (std::vector<int>{0, 1, 9, 17, 23}));
    // -L counts bars as drawn: the third opens at row 9.
    EXPECT_EQ(bar_openings(run_vemra_midi(song, {"--plain", "-L3"}).out),
              (std::vector<int>{0, 8, 14}));
    // A given -B holds for the whole score.
    EXPECT_EQ(bar_openings(run_vemra_midi(song, {"--plain", "-B10"}).out),
              (std::vector<int>{0, 10, 20}));
}

TEST(Score, KeyChangesAreWrittenAndSpeltFromTheirRow) {
    // B flat at tick 0 in C major, then again after a change to F major at bar 2.
    const midi_bytes song =
        smf(1, {track_of({}, {{0, key_sig(0)}, {384, key_sig(-1)}, {400, key_sig(-1)}}),
                track_of({{0, 1, 70, 96}, {384, 1, 70, 96}})});
    const std::string expected = "Key is:0\r\n" + bar + row_with({{35, '#'}}) + blank + blank +
                                 blank + "Key is:-1\r\n" + bar + row_with({{36, 'o'}});
    EXPECT_EQ(run_vemra_midi(song, {"--plain"}).out, expected);
    // A given -K holds for the whole score.
    EXPECT_EQ(run_vemra_midi(song, {"--plain", "-K2"}).out,
              "Key is:2\r\n" + bar + row_with({{35, '#'}}) + blank + blank + blank + bar +
                  row_with({{35, '#'}}));
}

TEST(Score, HeldNotesShowUntilTheirNoteOff) {
    // C4 for three rows; E4 (on a staff line) for two, from the second; C4
    // again in the fifth row, while D4 sounds across it from the fourth.
    const midi_bytes song = smf(
        1, {track_of({{0, 1, 60, 288}, {96, 2, 64, 200}, {288, 1, 62, 300}, {384, 1, 60, 96}})});
    EXPECT_EQ(run_vemra_midi(song, {"--plain", "--held"}).out,
              "Key is:0\r\n" + bar + row_with({{30, 'o'}}) + row_with({{30, ':'}, {32, 'o'}}) +
                  row_with({{30, ':'}, {32, ':'}}) + row_with({{31, 'o'}}) + bar +
                  row_with({{30, 'o'}, {31, ':'}}) + row_with({{31, ':'}}) + blank);
    EXPECT_EQ(run_vemra_midi(song, {"--plain"}).out,
              "Key is:0\r\n" + bar + row_with({{30, 'o'}}) + row_with({{32, 'o'}}) + blank +
                  row_with({{31, 'o'}}) + bar + row_with({{30, 'o'}}));
}

TEST(Score, AFineDivisionIsScaledDown) {
    std::vector<timed_note> fine, half;
    for (std::uint32_t i = 0; i < 32; ++i) {
        fine.push_back({i * 2400, 1, 60 + static_cast<int>(i % 12), 2400});
        half.push_back({i * 1200, 1, 60 + static_cast<int>(i % 12), 1200});
    }
    const outcome scaled = run_vemra_midi(smf(1, {track_of(fine)}, 9600), {"--plain"});
    EXPECT_EQ(scaled.status, 0);
    EXPECT_EQ(scaled.err, "");
    EXPECT_EQ(scaled.out, run_vemra_midi(smf(1, {track_of(half)}, 4800), {"--plain"}).out);
}

TEST(Score, ScaledTicksGoToTheNearest) {
    // At a division of 9600, drawn at 4800: tick 4799 is 2399.5 of the
    // score's, which goes to 2400, half a quarter, and so to the second row
    // of quarters (2399 would stay in the first). The grid sees the same
    // time.
    const midi_bytes song = smf(1, {track_of({{0, 1, 62, 100}, {4799, 1, 60, 100}})}, 9600);
    EXPECT_EQ(run_vemra_midi(song, {"--options"}).out, "-T9600 -B4 -D4 -K0\n");
    EXPECT_EQ(run_vemra_midi(song, {"--plain", "-D4"}).out,
              "Key is:0\r\n" + bar + row_with({{31, 'o'}}) + row_with({{30, 'o'}}));
}

TEST(Score, OnsetsAllInOneWordOfTicksAreCounted) {
    // The first pass marks onsets in words of 64 ticks: here both lie in the
    // first word, a third of a quarter apart, and call for eighths. Were they
    // not counted, the options would read -D4 and the notes share a row.
    const midi_bytes song = smf(1, {track_of({{0, 1, 60, 32}, {32, 1, 62, 32}})});
    EXPECT_EQ(run_vemra_midi(song, {"--options"}).out, "-T96 -B8 -D8 -K0\n");
    EXPECT_EQ(run_vemra_midi(song, {"--plain"}).out,
              "Key is:0\r\n" + bar + row_with({{30, 'o'}}) + row_with({{31, 'o'}}));
}

struct damage_case {
    const char* name;
    midi_bytes file;
    std::string events;   // the event lines read before the damage
    std::string warning;  // after "vemra-midi: song.mid: warning: "
    int status;
};

TEST(Score, DamageAndTimesPastVemrasRange) {
    track_writer after_end;
    after_end.on(0, 1, 60).end().on(10, 1, 62).end();  // a note after the end of the track
    track_writer then_chunk;
    then_chunk.on(0, 1, 60).end().raw({'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0});
    // Notes at 2^31 - 1 ticks and one past, in deltas of at most 2^28 - 1.
    track_writer far;
    far.on(0, 1, 60);
    for (int i = 0; i < 8; ++i) far.meta(0x0FFFFFFF, 0x01, {});
    far.on(7, 1, 62).on(1, 1, 64).end();
    track_writer cut;
    cut.on(0, 1, 60).on(96, 1, 62);  // no end of track
    const damage_case cases[] = {
        {"a note after the end of the track", smf(0, {after_end}), "0 60\n",
         "track 1: note after the end-of-track event (left out) at byte offset 30", 1},
        {"a track chunk inside a track", smf(0, {then_chunk}), "0 60\n",
         "track 1: track length runs past its end-of-track event, over a track chunk at byte "
         "offset 30",
         1},
        {"a cut track", smf(0, {cut}), "0 60\n96 62\n",
         "track 1: track ends without an end-of-track event at byte offset 30", 1},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.name);
        const outcome events = run_vemra_midi(c.file);
        EXPECT_EQ(events.status, c.status);
        EXPECT_EQ(events.out, c.events);
        EXPECT_EQ(events.err, "vemra-midi: song.mid: warning: " + c.warning + "\n");
        const outcome score = run_vemra_midi(c.file, {"--plain"});
        EXPECT_EQ(score.status, c.status);
        EXPECT_EQ(score.out,
                  run_vemra(words_of(run_vemra_midi(c.file, {"--options"}).out), c.events).out);
        EXPECT_EQ(score.err, "vemra-midi: song.mid: warning: " + c.warning + "\n");
    }
    // Past 2^31 - 1 ticks: the event lines have the note, the score leaves it out.
    const outcome events = run_vemra_midi(smf(0, {far}, 8000));
    EXPECT_EQ(events.status, 0);
    EXPECT_EQ(events.out, "0 60\n2147483647 62\n2147483648 64\n");
    EXPECT_EQ(events.err,
              "vemra-midi: song.mid: warning: 1 note lies past tick 2147483647, beyond vemra's "
              "time range\n");
    // Rows of 32000 ticks keep the score short.
    const outcome score = run_vemra_midi(smf(0, {far}, 8000), {"--plain", "-D1"});
    EXPECT_EQ(score.status, 0);
    EXPECT_EQ(score.err,
              "vemra-midi: song.mid: warning: 1 note lies past tick 2147483647, beyond vemra's "
              "time range, and is left out\n");
    EXPECT_TRUE(score.out.ends_with(row_with({{31, 'o'}})))
        << score.out.substr(score.out.size() - 200);
}

TEST(Score, OptionsThatMakeNoScoreExit2) {
    const midi_bytes song = smf(1, {track_of({{0, 1, 60, 96}})});
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--score", "--options"}, "--score and --options cannot go together"},
        {{"-T96"}, "option '-T96' is vemra's: it needs --score"},
        {{"--options", "-k2"}, "option '-k2' is vemra's: it needs --score"},
        {{"--held"}, "--held draws the score: it needs --score"},
        {{"--plain", "--options"}, "--plain and --options cannot go together"},
        {{"--verse", "2"}, "--verse shows words in the score: it needs --score"},
        {{"--score", "--verse", "0"}, "--verse needs a verse number from 1 to 65535, not '0'"},
        {{"--score", "--drums", "--no-drums"}, "--drums and --no-drums cannot go together"},
        {{"--score", "-T0"}, "-T needs a ticks per quarter note from 1 to 8191, not '0'"},
        {{"--score", "-B"}, "-B needs a rows per bar from 1 to 32767, not ''"},
        {{"--score", "-Kx"}, "-K needs a key (-6 to 6 draws a key), not 'x'"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const outcome r = run_vemra_midi(song, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vemra-midi: " + message +
                             "\nvemra-midi: try 'vemra-midi --help' for more information\n");
    }
    const outcome short_rows = run_vemra_midi(song, {"--score", "-T1", "-D5"});
    EXPECT_EQ(short_rows.status, 2);
    EXPECT_EQ(short_rows.out, "");
    EXPECT_EQ(short_rows.err,
              "vemra-midi: rows of 4 x T / D = 4 x 1 / 5 ticks are shorter than a tick: give a "
              "smaller -D\n");
}

}  // namespace
}  // namespace vemra::test
