// The real vemra-midi binary, end to end: exit statuses, the two streams kept apart,
// standard input, and what happens when standard output fails or goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "midi/tests/smf_writer.hpp"
#include "midi/tests/temp_files.hpp"

namespace vemra::midi::test {
namespace {

struct Exit {
    int status = -1;  // exit status, or -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Where the child's standard input and output lead. By default input is empty, so a run cannot
// wait for a terminal. Descriptors given here stay the caller's to close.
struct Streams {
    std::string in = "/dev/null";
    int in_fd = -1;        // used instead of `in` when not -1
    std::string out_path;  // empty: a fresh file, read back into Exit::out
    int out_fd = -1;       // used instead of `out_path` when not -1
};

Streams from_file(std::string in) {
    Streams s;
    s.in = std::move(in);
    return s;
}
Streams from_fd(int in_fd) {
    Streams s;
    s.in_fd = in_fd;
    return s;
}
Streams to_file(std::string out_path) {
    Streams s;
    s.out_path = std::move(out_path);
    return s;
}
Streams to_fd(int out_fd) {
    Streams s;
    s.out_fd = out_fd;
    return s;
}

// Runs the binary to its end and collects what it left. Output goes to files rather than pipes, so
// the parent can simply wait: with a pipe nobody drains, a child with much output would block.
Exit spawn(const std::vector<std::string>& args, Streams s = {}) {
    std::string out_path = s.out_path;
    const int out_fd = s.out_fd;
    static int runs = 0;
    // Output is read back only when the caller named no destination; otherwise Exit::out stays
    // empty.
    const bool capture = out_path.empty() && out_fd < 0;
    if (capture) out_path = temp_path("out" + std::to_string(++runs));
    // The shared counter gives each file a new name, so a later run does not overwrite an earlier
    // one's: the first capturing run uses out1 and err2.
    const std::string err_path = temp_path("err" + std::to_string(++runs));
    const pid_t pid = ::fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec, and a write to a closed pipe would then
        // return an error instead of ending the child.
        std::signal(SIGPIPE, SIG_DFL);  // as from a shell, whatever the test runner does
        const int in_fd = s.in_fd >= 0 ? s.in_fd : ::open(s.in.c_str(), O_RDONLY);
        const int to =
            out_fd >= 0 ? out_fd : ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A status of 120 means a stream could not be opened, 127 below that exec failed. _exit
        // keeps the forked copy from running the test runner's exit handlers or flushing its
        // buffers.
        if (in_fd < 0 || to < 0 || err_fd < 0) ::_exit(120);
        ::dup2(in_fd, 0);
        ::dup2(to, 1);
        ::dup2(err_fd, 2);
        std::vector<char*> argv{const_cast<char*>(VEMRA_MIDI_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs a null pointer to end the argument list.
        argv.push_back(nullptr);
        ::execv(VEMRA_MIDI_BINARY, argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Exit e;
    if (WIFEXITED(wstatus)) e.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) e.signal = WTERMSIG(wstatus);
    // The child has ended by now, so both files are complete.
    if (capture) e.out = read_text(out_path);
    e.err = read_text(err_path);
    return e;
}

// The first argument of on is the time since the track's previous event. The notes of the two
// tracks interleave at ticks 0, 24 and 48, so the output shows whether the tracks are merged by
// time.
Bytes sound_file() {
    Track a, b;
    a.on(0, 1, 60).on(48, 1, 64).end();
    b.on(24, 2, 67).end();
    return smf(1, {a, b});
}

TEST(Binary, ExitStatusesAndSeparateStreams) {
    const std::string sound = write_file("sound.mid", sound_file());
    Bytes cut = sound_file();
    // The file header takes 14 bytes and the track's chunk header 8, which leaves 6 bytes of
    // events: the first note whole and the second cut short.
    cut.resize(28);
    const std::string damaged = write_file("damaged.mid", cut);
    const std::string text = write_file("text.mid", {'h', 'i', '\n'});

    const Exit ok = spawn({sound});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "0 60\n24 67\n48 64\n");
    EXPECT_EQ(ok.err, "");

    const Exit part = spawn({damaged});
    EXPECT_EQ(part.status, 1);
    EXPECT_EQ(part.out, "0 60\n");
    EXPECT_NE(part.err.find("vemra-midi: " + damaged + ": warning: "), std::string::npos)
        << part.err;

    const Exit not_midi = spawn({text});
    EXPECT_EQ(not_midi.status, 2);
    EXPECT_EQ(not_midi.out, "");
    EXPECT_EQ(not_midi.err,
              "vemra-midi: " + text + ": not a MIDI file (no MThd header) at byte offset 0\n");

    const std::string missing = temp_path("missing.mid");
    const Exit gone = spawn({missing});
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(gone.out, "");
    EXPECT_EQ(gone.err, "vemra-midi: " + missing + ": No such file or directory\n");

    // An empty name yields the temporary directory itself, a path that exists but cannot be read
    // as a file.
    const Exit directory = spawn({temp_path("")});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.out, "");
    EXPECT_NE(directory.err.find("Is a directory"), std::string::npos) << directory.err;

    const Exit usage = spawn({"--channel", "0", sound});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.out, "");
    EXPECT_NE(usage.err.find("--channel"), std::string::npos);
}

TEST(Binary, ReadsStandardInputFromAFileOrAPipe) {
    // Enough notes that a pipe delivers them in many reads.
    Track t;
    std::string expected;
    for (int i = 0; i < 50000; ++i) {
        // Each note after the first comes one tick later, so the tick equals i, and pitches cycle
        // from 40 to 79: i = 41 gives the line "41 41".
        t.on(i == 0 ? 0 : 1, 1, 40 + i % 40);
        expected += std::to_string(i) + " " + std::to_string(40 + i % 40) + "\n";
    }
    const std::string path = write_file("stdin.mid", smf(0, {t.end()}));
    const Exit redirected = spawn({"-"}, from_file(path));
    EXPECT_EQ(redirected.status, 0);
    EXPECT_EQ(redirected.out, expected);

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The feeder is a process of its own because a pipe holds only so much: writing everything
    // before the reader starts would block.
    const pid_t feeder = ::fork();
    if (feeder == 0) {
        ::close(fds[0]);
        const std::string bytes = read_text(path);
        for (std::size_t at = 0; at < bytes.size(); at += 1000)
            if (::write(fds[1], bytes.data() + at, std::min<std::size_t>(1000, bytes.size() - at)) <
                0)
                ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end must be closed before this fork. The child would otherwise inherit it
    // and never see the end of its input.
    const Exit from_pipe = spawn({}, from_fd(fds[0]));
    ::close(fds[0]);
    ::waitpid(feeder, nullptr, 0);
    EXPECT_EQ(from_pipe.status, 0);
    EXPECT_EQ(from_pipe.out, expected);
}

TEST(Binary, WriteErrorIsReportedWithStatus1) {
    const std::string sound = write_file("full.mid", sound_file());
    // Linux's /dev/full accepts being opened but fails writes with "No space left on device".
    const Exit full = spawn({sound}, to_file("/dev/full"));
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "vemra-midi: write error: No space left on device\n");
}

TEST(Binary, ClosedPipeEndsItQuietlyBySigpipe) {
    const std::string sound = write_file("pipe.mid", sound_file());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody will read
    // The read end is closed before the child starts, so no process holds it and the first write
    // raises SIGPIPE.
    const Exit e = spawn({sound}, to_fd(fds[1]));
    ::close(fds[1]);
    EXPECT_EQ(e.signal, SIGPIPE);
    EXPECT_EQ(e.err, "");
}

}  // namespace
}  // namespace vemra::midi::test
