// The real program, end to end: exit statuses, the two output streams, and
// what happens when the output cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "testing/process.hpp"
#include "testing/score_lines.hpp"
#include "testing/temp_dir.hpp"

namespace vemra::test {
namespace {

TEST(Binary, ScoreOnStandardOutputAndStatusZero) {
    const process_exit r = run_shell("printf '0 60\\n96 64\\n' | \"$VEMRA\" -K1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Key is:1\r\n" + bar + row_with({{30, 'o'}}) + row_with({{32, 'o'}}));
    EXPECT_EQ(r.err, "");
}

TEST(Binary, UsageOnStandardErrorAndStatusZero) {
    const process_exit r = run_shell("\"$VEMRA\" -K2 -X </dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Key is:2\r\n");
    EXPECT_EQ(r.err.rfind("vemra Text->Score by Taloberinth \r\n", 0), 0u);
}

TEST(Binary, DivisionByZeroIsStatusOne) {
    const process_exit r = run_shell("\"$VEMRA\" -B0 </dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "\r\nDivision by 0\r\n");
}

TEST(Binary, AFullDiskIsReportedAndStatusOne) {
    const process_exit r =
        run_shell("echo '96 60' | \"$VEMRA\" 2>&1 >/dev/full; echo \"status $?\"");
    EXPECT_EQ(r.out, "vemra: write error: No space left on device\r\nstatus 1\n");
}

TEST(Binary, AClosedPipeEndsTheRunAtOnce) {
    // 25 million rows if it ran to the end; head takes one line and leaves.
    const process_exit r = run_shell("echo '20000000 60' | \"$VEMRA\" -T1 -D4 | head -c 64; echo");
    EXPECT_EQ(r.out, bar.substr(0, 64) + "\n");
    EXPECT_EQ(r.err, "");
    // With SIGPIPE ignored the failed write is reported instead.
    const process_exit ignored = run_shell(
        "trap '' PIPE; echo '20000000 60' | { \"$VEMRA\" -T1 -D4; echo \"status $?\" >&2; } | "
        "head -c 1");
    EXPECT_EQ(ignored.err, "vemra: write error: Broken pipe\r\nstatus 1\n");
}

TEST(Binary, AnUnreadableInputIsReported) {
    const process_exit r = run_shell("\"$VEMRA\" < /");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vemra: read error: Is a directory\r\n");
}

TEST(Binary, TheSampleScoreConverts) {
    const process_exit r = run_shell("\"$VEMRA\" -K-1 < \"$SAMPLES/ode.txt\"");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, read_file(VEMRA_SAMPLES "/ode.score"));
}

TEST(Binary, AMidiFileThroughVemraMidiGivesTheSameScore) {
    const process_exit r = run_shell(
        "f=\"$SAMPLES/ode.mid\"; \"$VEMRA_MIDI\" \"$f\" | \"$VEMRA\" $(\"$VEMRA_MIDI\" --options "
        "\"$f\")");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, read_file(VEMRA_SAMPLES "/ode.score"));
}

TEST(Binary, ANamedFileIsNotReadAndSaysSo) {
    const process_exit r = run_shell("cd \"$SAMPLES\" && \"$VEMRA\" ode.txt -K-1 < ode.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vemra: ode.txt is not read: vemra reads standard input only (vemra < ode.txt)\r\n");
    EXPECT_EQ(r.out, read_file(VEMRA_SAMPLES "/ode.score"));
    // A path that starts with '/' is options, as it always was: here /H, the usage text.
    const process_exit slash = run_shell("\"$VEMRA\" /home/me/song.txt < /dev/null");
    EXPECT_EQ(slash.status, 0);
    EXPECT_EQ(slash.out, "");
    EXPECT_EQ(slash.err.rfind("vemra Text->Score by Taloberinth \r\n", 0), 0u);
}

// Standard input on a pseudo-terminal, with a line and Ctrl-D typed ahead.
TEST(Binary, OnATerminalItSaysItReadsStandardInput) {
    const typed_terminal terminal("0 60\n\x04");
    if (!terminal.open()) GTEST_SKIP() << "no pseudo-terminal";
    process_streams streams;
    streams.in_fd = terminal.fd();
    const process_exit r = run_process({VEMRA_BINARY, "-K1"}, streams);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vemra: reading note events from standard input; end them with Ctrl-D\r\n");
    EXPECT_EQ(r.out, "Key is:1\r\n" + bar + row_with({{30, 'o'}}));
}

}  // namespace
}  // namespace vemra::test
