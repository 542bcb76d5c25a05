// The key guessed for notes without a key signature.
#include "plan/key_guess.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace vemra::midi {
namespace {

pitch_counts count(std::initializer_list<int> pitches) {
    pitch_counts counts{};
    for (const int p : pitches) ++counts[static_cast<std::size_t>(p % 12)];
    return counts;
}

TEST(key_guess, major_scales_give_their_keys) {
    // Tonic of the major key with k sharps (or -k flats), in pitch classes.
    const int steps[] = {0, 2, 4, 5, 7, 9, 11};
    for (int key = -6; key <= 6; ++key) {
        const int tonic = ((key * 7) % 12 + 12) % 12;
        pitch_counts counts{};
        for (const int step : steps) counts[static_cast<std::size_t>((tonic + step) % 12)] += 3;
        // G flat major has the pitches of F sharp major, and the tie goes to sharps.
        EXPECT_EQ(guess_key(counts), key == -6 ? 6 : key) << "tonic " << tonic;
    }
}

TEST(key_guess, ties_go_to_fewer_accidentals_then_to_sharps) {
    EXPECT_EQ(guess_key(count({})), 0);
    // A minor with its raised seventh: G sharp costs one mark in C, more elsewhere.
    EXPECT_EQ(guess_key(count({69, 71, 72, 74, 76, 77, 80, 81, 69, 72, 76})), 0);
    // F sharp alone is plain in every key of 1 to 6 sharps and of 5 or 6 flats.
    EXPECT_EQ(guess_key(count({66, 66})), 1);
    // D and G sharp (A flat) are plain both in A major and in E flat major.
    EXPECT_EQ(guess_key(count({62, 68})), 3);
    // F sharp and A sharp: B major and D flat major (G flat, B flat) mark none.
    EXPECT_EQ(guess_key(count({66, 70})), 5);
}

}  // namespace
}  // namespace vemra::midi
