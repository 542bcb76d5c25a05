// The real program, end to end: exit statuses, the two output streams, and
// what happens when the output cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "run_core.hpp"

namespace vemra::test {
namespace {

struct process_result {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs `shell` with the binary's path in $VEMRA, collecting both streams.
process_result sh(const std::string& shell) {
    // Tests may run at once in separate processes: a file pair for each.
    const std::string base = testing::TempDir() + "vemra_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string out = base + ".out";
    const std::string err = base + ".err";
    const std::string command =
        "VEMRA='" VEMRA_BINARY "'; export VEMRA; { " + shell + "; } >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(Binary, ScoreOnStandardOutputAndStatusZero) {
    const process_result r = sh("printf '0 60\\n96 64\\n' | \"$VEMRA\" -K1");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Key is:1\r\n" + bar + row_with({{30, 'o'}}) + row_with({{32, 'o'}}));
    EXPECT_EQ(r.err, "");
}

TEST(Binary, UsageOnStandardErrorAndStatusZero) {
    const process_result r = sh("\"$VEMRA\" -K2 -X </dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Key is:2\r\n");
    EXPECT_EQ(r.err.rfind("vemra Text->Score by Taloberinth \r\n", 0), 0u);
}

TEST(Binary, DivisionByZeroIsStatusOne) {
    const process_result r = sh("\"$VEMRA\" -B0 </dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "\r\nDivision by 0\r\n");
}

TEST(Binary, AFullDiskIsReportedAndStatusOne) {
    const process_result r = sh("echo '96 60' | \"$VEMRA\" 2>&1 >/dev/full; echo \"status $?\"");
    EXPECT_EQ(r.out, "vemra: write error: No space left on device\r\nstatus 1\n");
}

TEST(Binary, AClosedPipeEndsTheRunAtOnce) {
    // 25 million rows if it ran to the end; head takes one line and leaves.
    const process_result r = sh("echo '20000000 60' | \"$VEMRA\" -T1 -D4 | head -c 64; echo");
    EXPECT_EQ(r.out, bar.substr(0, 64) + "\n");
    EXPECT_EQ(r.err, "");
    // With SIGPIPE ignored the failed write is reported instead.
    const process_result ignored =
        sh("trap '' PIPE; echo '20000000 60' | { \"$VEMRA\" -T1 -D4; echo \"status $?\" >&2; } | "
           "head -c 1");
    EXPECT_EQ(ignored.err, "vemra: write error: Broken pipe\r\nstatus 1\n");
}

TEST(Binary, AnUnreadableInputIsReported) {
    const process_result r = sh("\"$VEMRA\" < /");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vemra: read error: Is a directory\r\n");
}

TEST(Binary, TheSampleScoreConverts) {
    const process_result r = sh("\"$VEMRA\" -K-1 < '" VEMRA_SAMPLES "/ode.txt'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, slurp(VEMRA_SAMPLES "/ode.score"));
}

#ifdef VEMRA_MIDI_BINARY
TEST(Binary, AMidiFileThroughVemraMidiGivesTheSameScore) {
    const process_result r = sh("m='" VEMRA_MIDI_BINARY "'; f='" VEMRA_SAMPLES
                                "/ode.mid'; \"$m\" \"$f\" | \"$VEMRA\" $(\"$m\" --options \"$f\")");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, slurp(VEMRA_SAMPLES "/ode.score"));
}
#endif

}  // namespace
}  // namespace vemra::test
