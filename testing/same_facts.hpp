// Whether two first passes of --score found the same facts, for the tests
// that hold the fast passes to the plain one.
#pragma once

#include <gtest/gtest.h>

#include "midi/grid_choice.hpp"
#include "midi/song_scan.hpp"

namespace vemra::midi {

inline void expect_same_facts(const song_facts& plain, const song_facts& windowed) {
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
    }
    ASSERT_EQ(plain.texts.size(), windowed.texts.size());
    for (std::size_t i = 0; i < plain.texts.size(); ++i) {
        EXPECT_EQ(plain.texts[i].tick, windowed.texts[i].tick);
        EXPECT_EQ(plain.texts[i].track, windowed.texts[i].track);
        EXPECT_EQ(plain.texts[i].text, windowed.texts[i].text);
    }
    EXPECT_EQ(plain.spacing.pairs(), windowed.spacing.pairs());
    for (std::size_t g = 0; g < grids.size(); ++g)
        EXPECT_EQ(plain.spacing.shared(g), windowed.spacing.shared(g));
    EXPECT_EQ(plain.pitches, windowed.pitches);
    EXPECT_EQ(plain.notes, windowed.notes);
    EXPECT_EQ(plain.end, windowed.end);
    EXPECT_EQ(plain.moved_out, windowed.moved_out);
    EXPECT_EQ(plain.past_range, windowed.past_range);
    EXPECT_EQ(plain.drawing, windowed.drawing);
    ASSERT_EQ(plain.damage.size(), windowed.damage.size());
    for (std::size_t i = 0; i < plain.damage.size(); ++i) {
        EXPECT_EQ(plain.damage[i].first, windowed.damage[i].first);
        EXPECT_EQ(describe(plain.damage[i].second), describe(windowed.damage[i].second));
    }
}

}  // namespace vemra::midi
