// The command line: help, version, and every way to get it wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {
namespace {

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const outcome help = run_vemra_midi({}, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vemra-midi [OPTION]... [FILE]\n"));
    EXPECT_NE(help.out.find("vemra-midi song.mid | vemra $(vemra-midi --options song.mid)"),
              std::string::npos);
    EXPECT_EQ(help.err, "");
    const outcome version = run_vemra_midi({}, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("vemra-midi ")) << version.out;
    EXPECT_EQ(version.err, "");
}

TEST(CommandLine, SlashQuestionMarkIsHelpAndOtherSlashesNameFiles) {
    const outcome help = run_vemra_midi({}, {"--help"});
    for (const auto& args : std::vector<std::vector<std::string>>{{"/?"}, {"--score", "/?"}}) {
        const outcome r = run_vemra_midi({}, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, help.out);
        EXPECT_EQ(r.err, "");
    }
    track_writer t;
    t.on(0, 1, 60).end();
    const midi_bytes file = smf(0, {t});
    memory_files files;
    files.files["/?"] = std::string(file.begin(), file.end());
    files.files["/h"] = files.files["/?"];
    for (const auto& args : std::vector<std::vector<std::string>>{{"--", "/?"}, {"/h"}}) {
        const outcome r = run_vemra_midi_on(args, files);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "0 60\n");
    }
    const outcome missing = run_vemra_midi_on({"/help"}, files);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
}

TEST(CommandLine, DashReadsStandardInputAndNoFileDoesToo) {
    track_writer t;
    t.on(0, 1, 60).end();
    const midi_bytes file = smf(0, {t});
    const std::string bytes(file.begin(), file.end());
    memory_files none;
    for (const auto& args : std::vector<std::vector<std::string>>{{"-"}, {}, {"--", "-"}}) {
        const outcome r = run_vemra_midi_on(args, none, bytes);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "0 60\n");
    }
    // Messages name standard input as such.
    const outcome empty = run_vemra_midi_on({"-"}, none);
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "vemra-midi: standard input: empty file\n");
}

TEST(CommandLine, AFileNamedLikeAnOptionAfterDoubleDash) {
    track_writer t;
    t.on(0, 1, 60).end();
    const midi_bytes file = smf(0, {t});
    memory_files files;
    files.files["--track"] = std::string(file.begin(), file.end());
    const outcome r = run_vemra_midi_on({"--", "--track"}, files);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0 60\n");
}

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
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const outcome r = run_vemra_midi({}, args);  // run_vemra_midi adds the file song.mid last
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vemra-midi: " + message +
                             "\nvemra-midi: try 'vemra-midi --help' for more information\n");
    }
}

// One mode a run: the options that choose two modes, and the options given
// where their mode is not, say so; of several, the first in a fixed order.
TEST(CommandLine, EachOptionGoesWithItsModes) {
    const midi_bytes song = smf(0, {track_writer().on(0, 1, 60).end()});
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{"--options", "--list", "--textconv"}, "--textconv and --list cannot go together"},
        {{"--textconv", "--options"}, "--textconv and --options cannot go together"},
        {{"--plain", "--textconv"}, "--textconv and --plain cannot go together"},
        {{"--list", "--plain"}, "--list and --score cannot go together"},
        {{"--list", "--options"}, "--list and --options cannot go together"},
        {{"--list", "--held", "--track", "1"},
         "--list lists every track and channel: it takes no --track, --channel, --no-drums or "
         "--transpose"},
        {{"--list", "--drums", "--no-drums"},
         "--list lists every track and channel: it takes no --track, --channel, --no-drums or "
         "--transpose"},
        {{"--held", "--drums", "--no-drums"}, "--drums and --no-drums cannot go together"},
        {{"--options", "--bar-offset", "1", "--held"}, "--held draws the score: it needs --score"},
        {{"--list", "--bar-offset", "1"},
         "--bar-offset moves the bars of the score: it needs --score"},
        {{"--bogus=1"}, "option '--bogus' takes no value"},
    };
    for (const auto& [args, message] : wrong) {
        SCOPED_TRACE(message);
        const outcome r = run_vemra_midi(song, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "vemra-midi: " + message +
                             "\nvemra-midi: try 'vemra-midi --help' for more information\n");
    }
    for (const std::vector<std::string>& right : std::vector<std::vector<std::string>>{
             {"--textconv", "--held", "--verse", "1", "-K2", "--bar-offset", "1"},
             {"--score", "--plain", "--drums"},
             {"--list", "--drums"},
             {"--options", "--track", "1", "--transpose=3", "--no-drums"}}) {
        const outcome r = run_vemra_midi(song, right);
        EXPECT_EQ(r.status, 0) << right.front() << r.err;
        EXPECT_NE(r.out, "") << right.front();
    }
}

// vemra's options take their number after the letter or as the next
// argument, as the help writes them and as the completion leaves them.
TEST(CommandLine, VemrasOptionsTakeTheirNumberJoinedOrApart) {
    track_writer t;
    t.on(0, 1, 60).on(96, 1, 64).on(192, 1, 67).on(384, 1, 72).on(768, 1, 60).end();
    const midi_bytes song = smf(0, {t});
    const std::vector<std::pair<std::string, std::string>> options = {
        {"-T", "48"}, {"-B", "8"}, {"-D", "8"}, {"-K", "-2"},
        {"-L", "2"},  {"-C", "3"}, {"-k", "+3"}};
    const outcome plain = run_vemra_midi(song, {"--score"});
    for (const auto& [letter, number] : options) {
        SCOPED_TRACE(letter + " " + number);
        const outcome joined = run_vemra_midi(song, {"--score", letter + number});
        const outcome apart = run_vemra_midi(song, {"--score", letter, number});
        EXPECT_EQ(apart.status, 0) << apart.err;
        EXPECT_EQ(apart.out, joined.out);
        EXPECT_EQ(apart.err, joined.err);
        EXPECT_NE(apart.out, plain.out);
    }
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{"--score", "-K", "9"}, "-K needs a key from -6 to 6, not '9'"},
        {{"--score", "-K-7"}, "-K needs a key from -6 to 6, not '-7'"},
        {{"--score", "-L", "x"}, "-L needs a bar number, not 'x'"},
        {{"--score", "-L"}, "-L needs a bar number, not ''"},
        {{"-L", "5"}, "option '-L 5' is vemra's: it needs --score"},
    };
    for (const auto& [args, message] : wrong) {
        SCOPED_TRACE(message);
        memory_files files;
        files.files["song.mid"] = std::string(song.begin(), song.end());
        std::vector<std::string> with_file = {"song.mid"};
        with_file.insert(with_file.end(), args.begin(), args.end());
        const outcome r = run_vemra_midi_on(with_file, files);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "vemra-midi: " + message +
                             "\nvemra-midi: try 'vemra-midi --help' for more information\n");
    }
}

TEST(CommandLine, OptionWithoutItsValueAtTheEnd) {
    memory_files none;
    const outcome r = run_vemra_midi_on({"--track"}, none);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "vemra-midi: option '--track' needs a number");
}

}  // namespace
}  // namespace vemra::test
