#include <gtest/gtest.h>

#include "testing/in_process.hpp"
#include "testing/score_lines.hpp"

namespace vemra::test {
namespace {

std::string score(const std::vector<std::string>& args, const std::string& input) {
    const outcome r = run_vemra(args, input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

TEST(EventLoop, EmptyInputGivesOneBarAndOneBlankRow) {
    EXPECT_EQ(score({}, ""), bar + blank);
    EXPECT_EQ(score({"input.txt"}, ""), bar + blank);
}

TEST(EventLoop, RowsBarsAndNotesInTimeOrder) {
    EXPECT_EQ(score({}, "0 60\n96 64\n192 67\n384 72\n"),
              bar + row_with({{30, 'o'}}) + row_with({{32, 'o'}}) + row_with({{34, 'o'}}) + blank +
                  bar + row_with({{37, 'o'}}));
    // A chord shares its row; a line with no note still moves time on.
    EXPECT_EQ(score({}, "0 60\n0 64\n0 67\n480\n"),
              bar + row_with({{30, 'o'}, {32, 'o'}, {34, 'o'}}) + blank + blank + blank + bar +
                  blank + blank);
}

TEST(EventLoop, TimesSnapToTheNearestRow) {
    EXPECT_EQ(score({}, "47 60\n48 62\n"), bar + row_with({{30, 'o'}}) + row_with({{31, 'o'}}));
    EXPECT_EQ(score({}, "143 60\n144 62\n"),
              bar + blank + row_with({{30, 'o'}}) + row_with({{31, 'o'}}));
    // Below zero the sum moves toward zero: -100 goes to 0 and -144 to -96.
    // (A line that opens with a sign has its note token there: no note.)
    EXPECT_EQ(score({"-L0"}, "-100 60\n"), bar + blank + blank + blank + blank + bar + blank);
    EXPECT_EQ(score({"-L0"}, "-144 60\n"), bar + blank + blank + blank + blank);
}

TEST(EventLoop, LateEventsLandInTheRowBeingBuilt) {
    EXPECT_EQ(score({}, "192 60\n0 62\n"), bar + blank + blank + row_with({{30, 'o'}, {31, 'o'}}));
}

TEST(EventLoop, StartBarAndResolutionAndBarLength) {
    // -L2: rows before tick 384 are never written.
    EXPECT_EQ(score({"-L2"}, "0 60\n384 64\n480 67\n"),
              bar + row_with({{30, 'o'}, {32, 'o'}}) + row_with({{34, 'o'}}));
    // -D8: 48-tick rows, a bar every fourth row.
    EXPECT_EQ(score({"-D8"}, "240 60\n"),
              bar + blank + blank + blank + blank + bar + blank + row_with({{30, 'o'}}));
    // -B3 with -D8: a bar counts rows, not quarter notes.
    EXPECT_EQ(score({"-B3", "-D8"}, "192 60\n"),
              bar + blank + blank + blank + bar + blank + row_with({{30, 'o'}}));
    // A negative bar length tests the same multiples.
    EXPECT_EQ(score({"-B-2"}, "192 60\n"), bar + blank + blank + bar + row_with({{30, 'o'}}));
    // -B1: every row opens a bar.
    EXPECT_EQ(score({"-B1"}, "96 60\n"), bar + blank + bar + row_with({{30, 'o'}}));
}

TEST(EventLoop, TheTokenFollowsTheDigitsThatOpenTheLine) {
    // Leading blanks: the time is 96 but the token is "96 60".
    EXPECT_EQ(score({}, "  96 60\n"), bar + blank + row_with({{51, 'o'}}));
    // A sign opens the token: nothing is drawn.
    EXPECT_EQ(score({}, "-5 60\n"), bar + blank);
    EXPECT_EQ(score({}, "96\t\v\f60 x\n"), bar + blank + row_with({{30, 'o'}}));
    EXPECT_EQ(score({}, "96C#4\n"), bar + blank + row_with({{30, '#'}}));
    EXPECT_EQ(score({}, "x 60\n"), bar + blank);  // time 0, token "x 60"
    EXPECT_EQ(score({}, "96 60\r\n192 62\r\n"),
              bar + blank + row_with({{30, 'o'}}) + row_with({{31, 'o'}}));
}

TEST(EventLoop, KeysAndCentreOctave) {
    EXPECT_EQ(score({"-K1"}, "0 65\n0 66\n"),
              "Key is:1\r\n" + bar + row_with({{33, 'o'}}));  // the later note wins
    EXPECT_EQ(score({"-K-2"}, "0 66\n0 64\n"),
              "Key is:-2\r\n" + bar + row_with({{34, 'b'}, {32, 'n'}}));
    EXPECT_EQ(score({"-C5"}, "0 60\n0 72\n"), bar + row_with({{23, 'o'}, {30, 'o'}}));
}

TEST(EventLoop, LongLinesAreReadInPieces) {
    // The second piece starts with "60": a time of 60, snapped to 96, and no note.
    const std::string line = "0 " + std::string(96, 'x') + "60\n";
    EXPECT_EQ(score({}, line), bar + row_with({{2, 'o'}}) + blank);
}

TEST(EventLoop, WrappingTimes) {
    // 4294967296 wraps to 0.
    EXPECT_EQ(score({}, "4294967296 60\n"), bar + row_with({{30, 'o'}}));
    // A time past the 32-bit limit wraps negative and moves nothing.
    EXPECT_EQ(score({}, "2147483600 60\n"), bar + row_with({{30, 'o'}}));
}

TEST(EventLoop, CtrlZEndsTheInput) {
    EXPECT_EQ(score({},
                    "0 60\x1a"
                    "96 62\n"),
              bar + row_with({{30, 'o'}}));
}

TEST(EventLoop, AFailedWriteStopsTheRunWithStatusOne) {
    const std::vector<std::string> argv;
    string_source in("200000 60\n");
    string_sink out(5000);
    string_sink err;
    EXPECT_EQ(run(argv, in, out, err), 1);
    EXPECT_EQ(err.text, "vemra: write error: No space left on device\r\n");
    EXPECT_EQ(out.text.size(), 5000u);
}

TEST(EventLoop, AFailedReadStopsTheRunWithStatusOne) {
    const std::vector<std::string> argv;
    string_source in("96 60\n", 1 << 20, EIO);
    string_sink out;
    string_sink err;
    EXPECT_EQ(run(argv, in, out, err), 1);
    EXPECT_EQ(err.text, "vemra: read error: Input/output error\r\n");
    EXPECT_EQ(out.text, bar + blank);  // the rows before the failure, not the last one
}

// Both streams into one log, as when they share a terminal or a file.
struct shared_log {
    std::string text;
};
class log_sink final : public byte_sink {
  public:
    explicit log_sink(shared_log& log) : log_(log) {}
    int write(const char* data, std::size_t size) override {
        log_.text.append(data, size);
        return 0;
    }

  private:
    shared_log& log_;
};

TEST(EventLoop, RowsBeforeAFailedReadAreOutBeforeTheMessage) {
    // Many blocks of output, then input that fails: every row before the
    // last event's is out, and then the message, with either loop and reads
    // of any size. (The last event's row is not complete: it may get more
    // notes.)
    std::string input;
    for (int time = 0; time < 400000; time += 24) input += std::to_string(time) + " 60\n";
    input += "400200 62\n";  // in the second row of a bar
    const std::string whole = score({}, input);
    const std::string rows = whole.substr(0, whole.rfind('\r', whole.size() - 3) + 2);
    const std::string message = "vemra: read error: Input/output error\r\n";
    std::vector<loop_choice> loops{{false, vector_level::portable}};
    for (const vector_level level : runnable_vector_levels()) loops.push_back({true, level});
    for (const loop_choice& loop : loops) {
        for (const std::size_t chunk : {std::size_t{4093}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(loop.fast ? name_of(loop.level) : "plain") + ", reads of " +
                         std::to_string(chunk));
            string_source in(input, chunk, EIO);
            shared_log log;
            log_sink out(log), err(log);
            EXPECT_EQ(run(std::vector<std::string>{}, in, out, err, loop), 1);
            ASSERT_EQ(log.text.size(), rows.size() + message.size());
            EXPECT_TRUE(log.text.starts_with(rows));
            EXPECT_EQ(log.text.substr(rows.size()), message);
        }
    }
}

}  // namespace
}  // namespace vemra::test
