// --verse N beyond the song's verses: the warning, and that a verse there
// is shown without one.
#include "cli/verse_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {
namespace {

// The cases cover each ending of the message, with repeats and unsorted input among them: 1, 1
// must count as one verse, and 3, 1 has a gap, so it is listed in order instead of counted.
TEST(VerseCheck, SaysWhichVersesThereAre) {
    const struct {
        unsigned verse;
        std::vector<unsigned> verses;
        std::optional<std::string> said;
    } cases[] = {
        {2, {1, 2, 1, 2}, std::nullopt},
        {3, {2, 1, 2, 1}, "there is no verse 3 to show: the song has 2 verses"},
        {2, {1, 1}, "there is no verse 2 to show: the song has 1 verse"},
        {1, {}, "there is no verse 1 to show: the song has no words"},
        {2, {3, 1}, "there is no verse 2 to show: the song's verses are 1 and 3"},
        {9, {2, 4, 3}, "there is no verse 9 to show: the song's verses are 2, 3 and 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verse);
        EXPECT_EQ(cli::missing_verse(c.verse, c.verses), c.said);
    }
}

midi_bytes lyric(const std::string& text) {
    return midi_bytes(text.begin(), text.end());
}

TEST(VerseCheck, AMidiFileWithTwoVerses) {
    track_writer t;
    // Type 0x05 is the lyric meta event. Two of them stand before the first note with no time
    // between, and the warning expected below counts them as 2 verses.
    t.meta(0, 0x05, lyric("one ")).meta(0, 0x05, lyric("two ")).on(0, 1, 60).on(96, 1, 62).end();
    const midi_bytes song = smf(0, {t});
    // Verse 2 exists, so its words must be shown and standard error must stay empty.
    const outcome second = run_vemra_midi(song, {"--score", "--verse", "2"});
    EXPECT_EQ(second.err, "");
    EXPECT_NE(second.out.find("two"), std::string::npos);
    // A verse that is not there earns a warning, not a failure: the status stays 0, and neither
    // verse is shown in its place.
    const outcome seventh = run_vemra_midi(song, {"--score", "--verse", "7"});
    EXPECT_EQ(seventh.status, 0);
    // This pins the whole line, prefix and newline included, so rewording missing_verse breaks
    // this test too.
    EXPECT_EQ(seventh.err,
              "vemra-midi: song.mid: warning: there is no verse 7 to show: the song has 2 "
              "verses\n");
    EXPECT_EQ(seventh.out.find("two"), std::string::npos);
    EXPECT_EQ(seventh.out.find("one"), std::string::npos);
}

}  // namespace
}  // namespace vemra::test
