// The command line: help, version, and every way to get it wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/tests/run_in_process.hpp"

namespace vemra::midi::test {
namespace {

// run_on passes an empty song.mid here, which would be refused as not MIDI. Status 0 and an empty
// error stream thus show that these options are answered without reading the file.
TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Outcome help = run_on({}, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vemra-midi [OPTION]... [FILE]\n"));
    EXPECT_NE(help.out.find("vemra-midi song.mid | vemra $(vemra-midi --options song.mid)"),
              std::string::npos);
    EXPECT_EQ(help.err, "");
    const Outcome version = run_on({}, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vemra-midi ")) << version.out;
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, DashReadsStandardInputAndNoFileDoesToo) {
    Track t;
    t.on(0, 1, 60).end();
    const Bytes file = smf(0, {t});
    // Three ways to ask for standard input; in each the loader must be called exactly once, with
    // the name "-".
    for (const auto& args : std::vector<std::vector<std::string>>{{"-"}, {}, {"--", "-"}}) {
        std::vector<std::string> asked;
        const Loader load = [&](const std::string& name) {
            asked.push_back(name);
            return Loaded{file, std::nullopt};
        };
        StringSink out, err;
        EXPECT_EQ(run(args, load, out, err), 0);
        EXPECT_EQ(asked, std::vector<std::string>{"-"});
        EXPECT_EQ(out.text, "0 60\n");
    }
    // Messages name standard input as such.
    const Loader empty = [](const std::string&) { return Loaded{}; };
    // A default Loaded carries neither bytes nor an error, so loading succeeds and it is the
    // missing header that is reported.
    StringSink out, err;
    EXPECT_EQ(run(std::vector<std::string>{"-"}, empty, out, err), 2);
    EXPECT_EQ(err.text,
              "vemra-midi: standard input: not a MIDI file (no MThd header) at byte offset 0\n");
}

// Status 2 would also come from a rejected option, so the recorded name is what proves that
// "--track" reached the loader as a file.
TEST(CommandLine, AFileNamedLikeAnOptionAfterDoubleDash) {
    std::vector<std::string> asked;
    const Loader load = [&](const std::string& name) {
        asked.push_back(name);
        return Loaded{{}, "No such file or directory"};
    };
    StringSink out, err;
    EXPECT_EQ(run(std::vector<std::string>{"--", "--track"}, load, out, err), 2);
    EXPECT_EQ(asked, std::vector<std::string>{"--track"});
}

// The numeric cases sit just outside each range, such as 0 and 65536 for tracks, or have text that
// is not wholly a number. "-1" must be taken as the value of --channel, not as another option.
TEST(CommandLine, BadOptionsExit2WithAMessageAndNoOutput) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--track", "0"}, "--track needs a track number from 1 to 65535, not '0'"},
        {{"--track", "65536"}, "--track needs a track number from 1 to 65535, not '65536'"},
        {{"--track=1x"}, "--track needs a track number from 1 to 65535, not '1x'"},
        {{"--channel", "17"}, "--channel needs a channel number from 1 to 16, not '17'"},
        {{"--channel", "-1"}, "--channel needs a channel number from 1 to 16, not '-1'"},
        {{"--transpose", "128"},
         "--transpose needs a number of semitones from -127 to 127, not '128'"},
        {{"--transpose", ""}, "--transpose needs a number of semitones from -127 to 127, not ''"},
        {{"--no-drums=yes"}, "option '--no-drums' takes no value"},
        {{"other.mid"}, "only one FILE can be read (also given 'song.mid')"},
    };
    // In the last case song.mid becomes the second file, and it is the one named in the message.
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const Outcome r = run_on({}, args);  // run_on adds the file song.mid last
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vemra-midi: " + message +
                             "\nvemra-midi: try 'vemra-midi --help' for more information\n");
    }
}

// Calls run directly, because run_on would append song.mid and that would be taken as the value of
// --track.
TEST(CommandLine, OptionWithoutItsValueAtTheEnd) {
    const Loader load = [](const std::string&) { return Loaded{}; };
    StringSink out, err;
    EXPECT_EQ(run(std::vector<std::string>{"--track"}, load, out, err), 2);
    EXPECT_EQ(out.text, "");
    // Only the first line is compared, leaving out whatever follows it.
    EXPECT_EQ(err.text.substr(0, err.text.find('\n')),
              "vemra-midi: option '--track' needs a number");
}

}  // namespace
}  // namespace vemra::midi::test
