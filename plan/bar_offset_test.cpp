// Where the music's bars start: the accents by beat of the bar, and whether
// they move the file's bar lines.
#include "plan/bar_offset.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace vemra::plan {
namespace {

// 4/4 at 96 ticks a quarter, the music starting on beat 2, the median note C4.
lead_in_meter four_four() {
    lead_in_meter m;
    m.start_beat = 1;
    m.median = 60;
    return m;
}

// A song of 4/4 at 96 ticks a quarter whose pitched notes run from `first`
// to `last`, of the note numbers `numbers`.
song_summary song_from(std::uint64_t first, std::uint64_t last,
                       std::initializer_list<int> numbers) {
    song_summary s(96);
    s.signatures = {{0, 4, 4}};
    s.first_pitched = first;
    s.last_pitched = last;
    for (const int n : numbers) ++s.numbers[static_cast<std::size_t>(n)];
    return s;
}

TEST(BarOffset, TheQuestionIsAskedOfMusicThatStartsOnALaterBeat) {
    struct case_ {
        const char* name;
        song_summary facts;
        std::uint32_t start_beat;  // 0: no question
    };
    const case_ cases[] = {
        {"on beat 2", song_from(96, 96 + 16 * 96, {60}), 1},
        {"on beat 4 of bar 2", song_from(384 + 288, 384 + 288 + 16 * 96, {60}), 3},
        {"on the bar line", song_from(384, 384 + 16 * 96, {60}), 0},
        {"in the first beat", song_from(48, 48 + 16 * 96, {60}), 0},
        {"between beats", song_from(96 + 20, 96 + 20 + 16 * 96, {60}), 0},
        {"four bars are too short to tell", song_from(96, 96 + 15 * 96, {60}), 0},
    };
    for (const case_& c : cases) {
        const auto m = lead_in_question(c.facts, 96);
        EXPECT_EQ(m ? m->start_beat : 0, c.start_beat) << c.name;
    }
    // The median of an even count is the upper of the two middle notes.
    EXPECT_EQ(lead_in_question(song_from(96, 96 + 16 * 96, {48, 60, 72, 72}), 96)->median, 72);
    EXPECT_EQ(lead_in_question(song_from(96, 96 + 16 * 96, {48, 60, 60, 72, 84}), 96)->median, 60);
}

TEST(BarOffset, TheBarsMoveWhereTheStartBeatHasHalfAsMuchAgainAsTheBarLine) {
    struct case_ {
        const char* name;
        std::vector<std::uint64_t> accents;  // by beat of the file's bar
        std::uint32_t beats;
    };
    const case_ cases[] = {
        {"half as much again", {100, 150, 20, 20}, 1},
        {"just under half as much again", {100, 149, 20, 20}, 0},
        {"nothing on the bar line", {0, 10, 5, 5}, 1},
        {"most on another beat", {100, 150, 160, 20}, 0},
        {"a tie with another beat goes to the earlier", {100, 200, 200, 20}, 1},
        {"accents for another meter", {100, 150, 20}, 0},
    };
    for (const case_& c : cases)
        EXPECT_EQ(lead_in_beats(four_four(), c.accents), c.beats) << c.name;
}

TEST(BarOffset, AccentsWeighVelocityTimesLengthAndTwiceBelowTheMedian) {
    accent_weights w(four_four());
    w.add(0, 59, 10, 96);             // beat 1, below the median: 2 x 10 x a beat
    w.add(96, 60, 10, 96);            // beat 2, the median itself: 10 x a beat
    w.add(192 + 12, 72, 1, 96);       // an eighth of a beat late: still beat 3
    w.add(288 + 13, 72, 1, 96);       // later: on no beat
    w.add(384 + 96, 72, 1, 4 * 384);  // beat 2 again, counted for a bar at most
    const std::vector<std::uint64_t> weights = w.take();
    EXPECT_EQ(weights,
              (std::vector<std::uint64_t>{2 * 10 * 384, 10 * 384 + 1 * 4 * 384, 1 * 384, 0}));
}

}  // namespace
}  // namespace vemra::plan
