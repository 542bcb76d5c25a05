// The note for tracks or channels chosen that hold only drums, which are
// left out unless --drums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {
namespace {

TEST(DrumHint, SaidWhereEveryNoteChosenIsADrum) {
    track_writer piano, drums, both;
    piano.on(0, 1, 60).on(96, 1, 64).end();
    drums.on(0, 10, 36).on(96, 10, 38).end();
    both.on(0, 10, 36).on(96, 2, 67).end();
    const midi_bytes song = smf(1, {piano, drums, both});
    const std::string of_track_2 =
        "vemra-midi: song.mid: note: track 2's notes are drums (channel 10), which are left "
        "out: --drums shows them\n";
    const std::string of_those_chosen =
        "vemra-midi: song.mid: note: the notes chosen are drums (channel 10), which are left "
        "out: --drums shows them\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--score", "--track", "2"}, of_track_2},
        {{"--track", "2"}, of_track_2},
        {{"--options", "--track", "2"}, of_track_2},
        {{"--track", "2", "--track", "2"}, of_track_2},
        {{"--score", "--channel", "10"}, of_those_chosen},
        {{"--track", "2", "--track", "3", "--channel", "10"}, of_those_chosen},
        {{"--track", "2", "--track", "3"}, ""},
        {{"--track", "3"}, ""},
        {{"--track", "1"}, ""},
        {{"--score", "--track", "2", "--drums"}, ""},
        {{"--track", "2", "--no-drums"}, ""},
        {{"--channel", "10", "--drums"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const outcome r = run_vemra_midi(song, c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
    // A track with no notes at all is no drum track.
    track_writer empty;
    empty.end();
    EXPECT_EQ(run_vemra_midi(smf(1, {piano, empty}), {"--track", "2"}).err, "");
}

}  // namespace
}  // namespace vemra::test
