// Which text events of a MIDI file are its words, and how they are cleaned.
#include "midi/lyric_events.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vemra::midi {
namespace {

using texts = std::vector<text_event>;

std::vector<std::pair<std::uint64_t, std::string>> flat(const std::vector<syllable>& s) {
    std::vector<std::pair<std::uint64_t, std::string>> out;
    for (const syllable& x : s) out.emplace_back(x.tick, x.text);
    return out;
}

using pairs = std::vector<std::pair<std::uint64_t, std::string>>;

TEST(Lyrics, LyricEventsAreTheWordsAndTextEventsAreNot) {
    const texts events{{0, 0, false, "Copyright 1999"},
                       {96, 2, true, "Twin"},
                       {48, 1, true, "Oh\r\n"},
                       {96, 1, true, "kle "},
                       {192, 1, true, "\x01"}};
    EXPECT_EQ(flat(pick_lyrics(events, false)), (pairs{{48, "Oh"}, {96, "Twin"}, {96, "kle "}}));
    // Without lyric events, text events are words only in a karaoke file.
    EXPECT_TRUE(pick_lyrics(texts{{0, 0, false, "Words"}}, false).empty());
}

TEST(Lyrics, KaraokeWordsComeFromTheTrackWithTheMost) {
    const texts events{{0, 1, false, "@KMIDI KARAOKE FILE"},
                       {0, 1, false, "@V0100"},
                       {0, 2, false, "@LENGL"},
                       {0, 2, false, "@TTwinkle"},
                       {0, 3, false, "Melody"},
                       {96, 2, false, "\\Twin"},
                       {144, 2, false, "kle "},
                       {192, 2, false, "/"},
                       {192, 2, false, "/Lit/tle"}};
    const pairs words{{96, "Twin"}, {144, "kle "}, {192, "Little"}};
    // The "@K" header tells a karaoke file without its name ...
    EXPECT_EQ(flat(pick_lyrics(events, false)), words);
    // ... and so does the name without the header.
    const texts unmarked(events.begin() + 2, events.end());
    EXPECT_TRUE(pick_lyrics(unmarked, false).empty());
    EXPECT_EQ(flat(pick_lyrics(unmarked, true)), words);
}

TEST(Lyrics, KaraokeNames) {
    EXPECT_TRUE(karaoke_name("song.kar"));
    EXPECT_TRUE(karaoke_name("dir/SONG.KaR"));
    EXPECT_FALSE(karaoke_name("song.mid"));
    EXPECT_FALSE(karaoke_name("kar"));
    EXPECT_FALSE(karaoke_name("-"));
}

}  // namespace
}  // namespace vemra::midi
