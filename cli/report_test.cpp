// What vemra-midi says: where each kind of message goes, with or without
// the file's name, and the one cap on the warnings of broken places.
#include "cli/report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "io/out_buffer.hpp"

namespace vemra::midi {
namespace {

TEST(Report, TenPlacesThenHowManyMoreOfAllLeftOut) {
    struct cap_case {
        std::size_t listed;
        std::uint64_t unlisted;
        std::size_t lines;
        std::string last;
    };
    const cap_case cases[] = {
        {0, 0, 0, ""},
        {3, 0, 3, "vemra-midi: f: warning: place 3"},
        {10, 0, 10, "vemra-midi: f: warning: place 10"},
        {11, 0, 11, "vemra-midi: f: warning: and 1 more broken places"},
        {50, 0, 11, "vemra-midi: f: warning: and 40 more broken places"},
        {50, 150, 11, "vemra-midi: f: warning: and 190 more broken places"},
        {4, 2, 5, "vemra-midi: f: warning: and 2 more broken places"},
    };
    for (const cap_case& c : cases) {
        string_sink out, err;
        out_buffer buffer(out);
        report say(buffer, err, err);
        say.name_file("f", false);
        std::vector<std::string> places;
        for (std::size_t i = 1; i <= c.listed; ++i) places.push_back("place " + std::to_string(i));
        say.warn_places(places, c.unlisted, "broken places");
        const auto lines =
            static_cast<std::size_t>(std::count(err.text.begin(), err.text.end(), '\n'));
        EXPECT_EQ(lines, c.lines) << c.listed;
        EXPECT_TRUE(err.text.ends_with(c.last + (c.lines ? "\n" : ""))) << err.text;
    }
}

TEST(Report, UnderTextconvWarningsFollowTheTextAndNameNoFile) {
    for (const bool textconv : {false, true}) {
        string_sink out, err;
        out_buffer buffer(out);
        report say(buffer, err, textconv ? static_cast<byte_sink&>(out) : err);
        say.name_file("song.mid", textconv);
        buffer.put("score\n", 6);
        say.warn("broken");
        say.note("chosen");
        say.say_of_file("failed");
        buffer.flush();
        if (textconv) {
            EXPECT_EQ(out.text, "score\nvemra-midi: warning: broken\n");
            EXPECT_EQ(err.text, "vemra-midi: song.mid: failed\n");
        } else {
            EXPECT_EQ(out.text, "score\n");
            EXPECT_EQ(err.text,
                      "vemra-midi: song.mid: warning: broken\nvemra-midi: song.mid: note: "
                      "chosen\nvemra-midi: song.mid: failed\n");
        }
    }
}

}  // namespace
}  // namespace vemra::midi
