// vemra-midi --list on songs made here: the exact table, and damaged, format
// 2 and empty files.
#include "midi/track_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/smf_writer.hpp"
#include "testing/song_maker.hpp"

namespace vemra::test {
namespace {

midi_bytes tempo(std::uint32_t microseconds) {
    return meta(0x51, {static_cast<std::uint8_t>(microseconds >> 16),
                       static_cast<std::uint8_t>(microseconds >> 8),
                       static_cast<std::uint8_t>(microseconds)});
}
midi_bytes program(int channel, int number) {
    return {static_cast<std::uint8_t>(0xC0 | (channel - 1)), static_cast<std::uint8_t>(number)};
}
midi_bytes minor_key(int sharps) {
    return meta(0x59, {static_cast<std::uint8_t>(sharps), 1});
}

// Three tracks at 96 ticks a quarter: the conductor's (name, meters, keys,
// tempos, words), a violin, and drums with a piano on channel 2. 4/4 for two
// bars of 384 ticks, then 3/4 (288 ticks) from tick 768, bar 3.
midi_bytes song() {
    const track_writer conductor = track_of({}, {{0, text(0x03, "Song")},
                                                 {0, time_sig(4, 2)},
                                                 {0, key_sig(-1)},
                                                 {0, tempo(500000)},
                                                 {0, text(0x05, "Ode ")},
                                                 {96, text(0x05, "to")},
                                                 {768, time_sig(3, 2)},
                                                 {768, minor_key(0)},
                                                 {768, tempo(1000000)}});
    const track_writer violin =
        track_of({{0, 1, 60, 96}, {432, 1, 72, 96}, {864, 1, 67, 96}},
                 {{0, text(0x03, " Mel\tody\x01\xE9 ")}, {0, program(1, 40)}});
    const track_writer drums = track_of({{0, 10, 36, 48}, {96, 10, 42, 48}, {1152, 2, 48, 96}},
                                        {{0, text(0x03, "A very long name for a track of drums!!")},
                                         {0, program(10, 25)},
                                         {0, program(2, 0)},
                                         {0, text(0x03, "a second name is not the track's")}});
    return smf(1, {conductor, violin, drums});
}

TEST(TrackList, ListsEveryTrackAndTheSong) {
    const outcome r = run_vemra_midi(song(), {"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "track\tchannels\tnotes\tlowest\thighest\tfirst\tlast\tname\tinstruments\n"
              "1\t-\t0\t-\t-\t-\t-\tSong\t-\n"
              "2\t1\t3\t60 C4\t72 C5\t1.1\t3.2\tMel?ody??\tViolin\n"
              "3\t2,10\t3\t36 C2\t48 C3\t1.1\t4.2\tA very long name for a track ...\t"
              "Acoustic Grand Piano, drums\n"
              "\n"
              "format\t1\n"
              "division\t96\n"
              "tracks\t3\n"
              "meters\t4/4 (bar 1), 3/4 (bar 3)\n"
              "keys\t-1 F major (bar 1), 0 A minor (bar 3)\n"
              "tempos\tq=120 (bar 1), q=60 (bar 3)\n"
              "bars\t4\n"
              "time\t0:09\n"
              "lyrics\tyes (2 syllables)\n");
}

// Track names are UTF-8 as MusicXML part names are; controls, C1 ones too,
// and broken bytes are '?'.
TEST(TrackList, NamesKeepUtf8) {
    const track_writer t =
        track_of({{0, 1, 60, 96}}, {{0, text(0x03, "Fl\xC3\xBBte \xE2\x99\xAD\xC2\x85\xC3")}});
    const outcome r = run_vemra_midi(smf(0, {t}), {"--list"});
    EXPECT_NE(r.out.find("\tFl\xC3\xBBte \xE2\x99\xAD??\t"), std::string::npos) << r.out;
}

TEST(TrackList, SignaturesOffTheBarLineAndManyTempos) {
    // 3/4 from beat 2 of bar 1 opens bar 2 there; a repeated meter or key is no
    // change; more than six tempos are counted, with the slowest and fastest.
    std::vector<std::pair<std::uint32_t, midi_bytes>> metas{
        {96, time_sig(3, 2)}, {96, tempo(600000)}, {384, time_sig(3, 2)},
        {384, key_sig(2)},    {480, key_sig(2)},   {672, time_sig(6, 3)}};
    for (std::uint32_t i = 1; i <= 6; ++i)
        metas.push_back({96 + 48 * i, tempo(400000 + 50000 * i)});
    std::stable_sort(metas.begin(), metas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const track_writer t = track_of({{0, 3, 0, 10}, {700, 3, 127, 20}}, metas);
    const outcome r = run_vemra_midi(smf(0, {t}), {"--list"});
    EXPECT_EQ(r.status, 0);
    // Bar 2 runs from tick 96 by 288 ticks, so 384 opens bar 3 and 672 bar 4,
    // whose first eighth holds tick 700. The song ends at tick 720, 4.625 s
    // through its tempos.
    EXPECT_EQ(r.out,
              "track\tchannels\tnotes\tlowest\thighest\tfirst\tlast\tname\tinstruments\n"
              "1\t3\t2\t0 C-1\t127 G9\t1.1\t4.1\t-\t-\n"
              "\n"
              "format\t0\n"
              "division\t96\n"
              "tracks\t1\n"
              "meters\t4/4 (bar 1), 3/4 (bar 2), 6/8 (bar 4)\n"
              "keys\t2 D major (bar 3)\n"
              "tempos\t8 tempos: q=85.7 to q=133.3\n"
              "bars\t4\n"
              "time\t0:05\n"
              "lyrics\tno\n");
}

TEST(TrackList, FormatTwoTracksCountTheirOwnBars) {
    const track_writer a = track_of({{288, 1, 60, 10}}, {{0, time_sig(3, 2)}});
    const track_writer b = track_of({{288, 2, 62, 10}}, {{0, text(0x05, "la")}});
    const outcome r = run_vemra_midi(smf(2, {a, b}), {"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "track\tchannels\tnotes\tlowest\thighest\tfirst\tlast\tname\tinstruments\n"
              "1\t1\t1\t60 C4\t60 C4\t2.1\t2.1\t-\t-\n"
              "2\t2\t1\t62 D4\t62 D4\t1.4\t1.4\t-\t-\n"
              "\n"
              "format\t2\n"
              "division\t96\n"
              "tracks\t2\n"
              "meters\t-\nkeys\t-\ntempos\t-\nbars\t-\ntime\t-\n"
              "lyrics\tyes (1 syllable)\n");
}

TEST(TrackList, EmptyFilesAndTracks) {
    const std::string song_lines =
        "format\t1\ndivision\t96\n%\nmeters\t4/4 (bar 1)\nkeys\t-\ntempos\tq=120 (bar "
        "1)\nbars\t0\ntime\t0:00\nlyrics\tno\n";
    auto with = [&](const std::string& tracks) {
        std::string s = song_lines;
        return s.replace(s.find('%'), 1, tracks);
    };
    const std::string head =
        "track\tchannels\tnotes\tlowest\thighest\tfirst\tlast\tname\tinstruments\n";
    EXPECT_EQ(run_vemra_midi(smf(1, {}), {"--list"}).out, head + "\n" + with("tracks\t0"));
    track_writer empty;
    empty.end();
    const outcome r = run_vemra_midi(smf(1, {empty}), {"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, head + "1\t-\t0\t-\t-\t-\t-\t-\t-\n\n" + with("tracks\t1"));
}

TEST(TrackList, KaraokeWordsAreLyrics) {
    const track_writer words = track_of(
        {},
        {{0, text(0x01, "@KMIDI KARAOKE FILE")}, {0, text(0x01, "\\Hel")}, {9, text(0x01, "lo")}});
    const outcome r = run_vemra_midi(smf(1, {words}), {"--list"});
    EXPECT_NE(r.out.find("\nlyrics\tyes (2 syllables)\n"), std::string::npos) << r.out;
}

TEST(TrackList, DamagedFileListsWhatWasReadAndWarnsAsTheOtherModes) {
    // The second track is cut inside a note-on: its first note is listed.
    midi_bytes file =
        smf(1, {track_of({{0, 1, 60, 96}}), track_of({{96, 2, 64, 96}, {192, 2, 65, 96}})});
    file.resize(file.size() - 9);
    const outcome r = run_vemra_midi(file, {"--list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\n2\t2\t1\t64 E4\t64 E4\t1.2\t1.2\t-\t-\n"), std::string::npos) << r.out;
    const outcome events = run_vemra_midi(file);
    EXPECT_EQ(events.status, 1);
    EXPECT_EQ(r.err, events.err);
    EXPECT_NE(r.err.find("warning: track 2: truncated track"), std::string::npos) << r.err;

    const outcome not_midi = run_vemra_midi({'R', 'I', 'F', 'X', 0, 0}, {"--list"});
    EXPECT_EQ(not_midi.status, 2);
    EXPECT_EQ(not_midi.out, "");
    EXPECT_EQ(not_midi.err, run_vemra_midi({'R', 'I', 'F', 'X', 0, 0}).err);
}

TEST(TrackList, GoesWithNoOptionThatChoosesOrDraws) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--list", "--score"},
                                               {"--options", "--list"},
                                               {"--list", "--track", "1"},
                                               {"--list", "--channel=2"},
                                               {"--list", "--transpose", "3"},
                                               {"--list", "-K2"}}) {
        const outcome r = run_vemra_midi(song(), args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("try 'vemra-midi --help'"), std::string::npos);
    }
    EXPECT_NE(run_vemra_midi(song(), {"--list", "--score"}).err.find("--list and --score"),
              std::string::npos);
}

}  // namespace
}  // namespace vemra::test
