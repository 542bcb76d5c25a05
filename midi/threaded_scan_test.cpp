// The first pass of --score in two threads against the plain pass over the
// merged tracks: the same facts, on random songs and on onsets spread over
// more windows than a batch holds.
#include "midi/threaded_scan.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "testing/same_facts.hpp"
#include "testing/song_maker.hpp"

namespace vemra::midi {
namespace {

using test::midi_bytes;

void expect_plain_facts(const midi_bytes& file, const note_choice& choice,
                        const tick_scale& scale) {
    const smf_layout layout = read_layout(file);
    std::vector<std::size_t> tracks(layout.tracks.size());
    std::iota(tracks.begin(), tracks.end(), std::size_t{0});
    const std::optional<song_facts> threaded =
        scan_song_in_threads(file, layout, tracks, choice, scale, 96, true);
    ASSERT_TRUE(threaded.has_value()) << "no thread";
    expect_same_facts(scan_song(file, layout, tracks, choice, scale, 96, true), *threaded);
}

note_choice every_note(std::size_t tracks) {
    note_choice choice;
    choice.tracks.assign(tracks, 1);
    choice.channels.fill(true);
    return choice;
}

TEST(ThreadedScan, GivesThePlainFacts) {
    std::mt19937 random(78);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        midi_bytes file = test::random_song(random, i % 2 == 0);
        if (i % 7 == 3) file.resize(file.size() - random() % (file.size() / 2));  // damaged
        const smf_layout layout = read_layout(file);
        note_choice choice = every_note(layout.tracks.size());
        choice.drums = i % 3 == 0;
        const tick_scale scale(i % 4 == 1 ? layout.division * 3 : layout.division);
        expect_plain_facts(file, choice, scale);
    }
}

// Onsets at the start and the middle of each window of ticks, so each
// window's onsets take half its words, and a batch fills up with a window
// left over for the next, again and again.
TEST(ThreadedScan, OnsetsOverMoreWindowsThanABatchHolds) {
    std::vector<test::timed_note> notes;
    for (std::uint32_t tick = 0; tick < 300 * 65536; tick += 32768)
        notes.push_back({tick, 1, 40 + static_cast<int>(tick / 32768 % 40), 10});
    const midi_bytes file = test::smf(1, {test::track_of(notes), test::track_of(notes)}, 96);
    expect_plain_facts(file, every_note(2), tick_scale(96));
}

}  // namespace
}  // namespace vemra::midi
