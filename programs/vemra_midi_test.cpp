// The real vemra-midi binary, end to end: exit statuses, the two streams kept apart,
// standard input, and what happens when standard output fails or goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "testing/process.hpp"
#include "testing/score_lines.hpp"
#include "testing/smf_writer.hpp"
#include "testing/temp_dir.hpp"

namespace vemra::test {
namespace {

process_exit spawn(const std::vector<std::string>& args, const process_streams& streams = {}) {
    std::vector<std::string> argv{VEMRA_MIDI_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, streams);
}

process_streams from_file(std::string in) {
    process_streams s;
    s.in = std::move(in);
    return s;
}
process_streams from_fd(int in_fd) {
    process_streams s;
    s.in_fd = in_fd;
    return s;
}
process_streams to_file(std::string out_path) {
    process_streams s;
    s.out_path = std::move(out_path);
    return s;
}
process_streams to_fd(int out_fd) {
    process_streams s;
    s.out_fd = out_fd;
    return s;
}

midi_bytes sound_file() {
    track_writer a, b;
    a.on(0, 1, 60).on(48, 1, 64).end();
    b.on(24, 2, 67).end();
    return smf(1, {a, b});
}

TEST(Binary, ExitStatusesAndSeparateStreams) {
    const std::string sound = write_file("sound.mid", sound_file());
    midi_bytes cut = sound_file();
    cut.resize(28);
    const std::string damaged = write_file("damaged.mid", cut);
    const std::string text = write_file("text.mid", std::string("hi\n"));

    const process_exit ok = spawn({sound});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "0 60\n24 67\n48 64\n");
    EXPECT_EQ(ok.err, "");

    const process_exit part = spawn({damaged});
    EXPECT_EQ(part.status, 1);
    EXPECT_EQ(part.out, "0 60\n");
    EXPECT_NE(part.err.find("vemra-midi: " + damaged + ": warning: "), std::string::npos)
        << part.err;

    const process_exit not_midi = spawn({text});
    EXPECT_EQ(not_midi.status, 2);
    EXPECT_EQ(not_midi.out, "");
    EXPECT_EQ(not_midi.err,
              "vemra-midi: " + text + ": not a MIDI file (no MThd header) at byte offset 0\n");

    const std::string missing = temp_path("missing.mid");
    const process_exit gone = spawn({missing});
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(gone.out, "");
    EXPECT_EQ(gone.err, "vemra-midi: " + missing + ": No such file or directory\n");

    const process_exit directory = spawn({temp_path("")});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.out, "");
    EXPECT_NE(directory.err.find("Is a directory"), std::string::npos) << directory.err;

    const process_exit usage = spawn({"--channel", "0", sound});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("--channel"), std::string::npos);
}

TEST(Binary, ReadsStandardInputFromAFileOrAPipe) {
    // Enough notes that a pipe delivers them in many reads.
    track_writer t;
    std::string expected;
    for (int i = 0; i < 50000; ++i) {
        t.on(i == 0 ? 0 : 1, 1, 40 + i % 40);
        expected += std::to_string(i) + " " + std::to_string(40 + i % 40) + "\n";
    }
    const std::string path = write_file("stdin.mid", smf(0, {t.end()}));
    const process_exit redirected = spawn({"-"}, from_file(path));
    EXPECT_EQ(redirected.status, 0);
    EXPECT_EQ(redirected.out, expected);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t feeder = ::fork();
    if (feeder == 0) {
        ::close(fds[0]);
        const std::string bytes = read_file(path);
        for (std::size_t at = 0; at < bytes.size(); at += 1000)
            if (::write(fds[1], bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at)) <
                0)
                ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    const process_exit from_pipe = spawn({}, from_fd(fds[0]));
    ::close(fds[0]);
    ::waitpid(feeder, nullptr, 0);
    EXPECT_EQ(from_pipe.status, 0);
    EXPECT_EQ(from_pipe.out, expected);
}

TEST(Binary, WriteErrorIsReportedWithStatus1) {
    const std::string sound = write_file("full.mid", sound_file());
    const process_exit full = spawn({sound}, to_file("/dev/full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "vemra-midi: write error: No space left on device\n");
}

TEST(Binary, ClosedPipeEndsItQuietlyBySigpipe) {
    const std::string sound = write_file("pipe.mid", sound_file());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody will read
    const process_exit e = spawn({sound}, to_fd(fds[1]));
    ::close(fds[1]);
    EXPECT_EQ(e.signal, SIGPIPE);
    EXPECT_EQ(e.err, "");
}

}  // namespace
}  // namespace vemra::test

namespace vemra::test {
namespace {

// The git set-up that README shows, in a scratch repository it removes:
// git diff of a changed MIDI file shows the rows that changed, LF-ended and
// without trailing blanks, under a hunk header that names the bar; a note
// moved by less than a row still shows; and a damaged file beside it gives
// its partial score and what is wrong, and stops nothing.
TEST(Binary, GitDiffShowsTheChangedRowsOfAScore) {
    // Four bars of -D4: C4 on each bar's first beat and E4 on its second
    // (the times are the ticks since the event before).
    track_writer first, second, moved;
    for (std::uint32_t bar = 0; bar < 4; ++bar) {
        first.on(bar == 0 ? 0 : 288, 1, 60).on(96, 1, 64);
        second.on(bar == 0 ? 0 : 288, 1, 60).on(96, 1, bar == 2 ? 65 : 64);
        moved.on(bar == 0 ? 0 : (bar == 2 ? 283 : 288), 1, 60).on(bar == 1 ? 101 : 96, 1, 64);
    }
    first.end();
    second.end();
    moved.end();
    const std::string one = write_file("first.mid", smf(0, {first}));
    const std::string two = write_file("second.mid", smf(0, {second}));
    const std::string three = write_file("moved.mid", smf(0, {moved}));
    midi_bytes broken = smf(0, {second});
    broken.resize(broken.size() - 6);
    const std::string cut = write_file("broken.mid", broken);
    const process_exit r = run_shell(
        "set -e; repo=$(mktemp -d); trap 'rm -rf \"$repo\"' EXIT; cd \"$repo\"; "
        "git init -q; printf '*.mid diff=midi\\n*.midi diff=midi\\n*.kar diff=midi\\n"
        "*.rmi diff=midi\\n' > .gitattributes; "
        "git config diff.midi.textconv \"$VEMRA_MIDI --textconv\"; "
        "git config diff.midi.xfuncname '^[.] [.] .*'; "
        "cp '" +
        one + "' song.mid; cp '" + one + "' other.mid; cp '" + one +
        "' step.mid; "
        "git add .; git -c user.name=test -c user.email=test@example.com commit -qm first; "
        "cp '" +
        two + "' song.mid; cp '" + cut + "' other.mid; cp '" + three +
        "' step.mid; "
        "git --no-pager diff --no-color -U1");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    EXPECT_EQ(r.out.find(" \n"), std::string::npos) << r.out;
    // song.mid: only the row of the third bar's second note changed, from E4
    // (column 32) to F4 (33), under the header of its bar row.
    const auto trimmed = [](std::string row) {
        row = row.substr(0, 62);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        return row;
    };
    EXPECT_NE(r.out.find("\n-" + trimmed(row_with({{32, 'o'}}))), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n+" + trimmed(row_with({{33, 'o'}}))), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("@@ . . . . . . . . . . +-+-+-F-+---+-G-+-+-+"), std::string::npos)
        << r.out;
    // step.mid: a note 5 ticks late, in the same row, shows its tick.
    EXPECT_NE(r.out.find("E4@485\n"), std::string::npos) << r.out;
    // other.mid: its partial score and the damage, in the text.
    EXPECT_NE(r.out.find("b/other.mid"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("+vemra-midi: warning: track 1: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("byte offset"), std::string::npos) << r.out;
}

// Standard input on a pseudo-terminal, with only Ctrl-D typed: the note of
// what it waits for comes before what the run says of its input.
TEST(Binary, AtATerminalItSaysWhatItWaitsFor) {
    const typed_terminal terminal("\x04");
    if (!terminal.open()) GTEST_SKIP() << "no pseudo-terminal";
    const process_exit r = spawn({"--score"}, from_fd(terminal.fd()));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "vemra-midi: reading a MIDI file or a MusicXML score from standard input; end it "
              "with Ctrl-D\nvemra-midi: standard input: empty file\n");
}

}  // namespace
}  // namespace vemra::test
