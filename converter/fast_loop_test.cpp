// The fast event loop at every level that runs here against the plain one,
// through the whole converter: the same bytes out and the same status, on
// inputs of many blocks, with settings that change the rows and bars, reads
// of every size, and output that fails part way.
#include "converter/fast_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/convert.hpp"
#include "io/memory_stream.hpp"
#include "testing/event_text.hpp"

namespace vemra {
namespace {

struct result {
    int status;
    std::string out;
    std::string err;
};

result convert_with(const loop_choice& loop, const std::vector<std::string>& args,
                    const std::string& input, std::size_t chunk, std::size_t out_limit,
                    int read_error = 0) {
    string_source in(input, chunk, read_error);
    string_sink out(out_limit);
    string_sink err;
    const int status = run(args, in, out, err, loop);
    return {status, out.text, err.text};
}

// At most `out_limit` bytes out: past them the output fails, as a full disk
// does.
void expect_same_output(const std::vector<std::string>& args, const std::string& input,
                        std::size_t chunk, std::size_t out_limit = 8 << 20, int read_error = 0) {
    const result plain =
        convert_with({false, vector_level::portable}, args, input, chunk, out_limit, read_error);
    for (const vector_level level : runnable_vector_levels()) {
        SCOPED_TRACE(testing::PrintToString(args) + ", " + name_of(level) + ", reads of " +
                     std::to_string(chunk) + ", output up to " + std::to_string(out_limit));
        const result fast = convert_with({true, level}, args, input, chunk, out_limit, read_error);
        ASSERT_EQ(fast.status, plain.status);
        ASSERT_EQ(fast.err, plain.err);
        ASSERT_EQ(fast.out.size(), plain.out.size());
        // The first difference, rather than megabytes of both.
        const auto [at, _] = std::mismatch(plain.out.begin(), plain.out.end(), fast.out.begin());
        ASSERT_TRUE(at == plain.out.end())
            << "first difference at byte " << (at - plain.out.begin());
    }
}

TEST(FastLoop, WritesWhatThePlainLoopWrites) {
    test::event_text make(20261222);
    const std::vector<std::vector<std::string>> settings = {
        {},
        {"-D8"},
        {"-T6", "-D1"},
        {"-B3", "-K-2"},
        {"-B1", "-C5"},
        {"-L3", "-K4"},
        {"-T480", "-B7"},
        {"-D1", "-B32767"},
        {"-T5", "-D3", "-L2"},
    };
    for (std::size_t round = 0; round < settings.size(); ++round) {
        std::string input = make.lines(round < 2 ? 1200000 : 200000, round % 2 == 0 ? 97 : 70);
        if (round == 5) input.insert(input.size() - 30, "\x1a");
        // A Ctrl-Z within a large buffer.
        if (round == 1) input.insert(input.size() / 3, "\x1a");
        expect_same_output(settings[round], input, 1 << 20);
        expect_same_output(settings[round], input, round % 3 == 0 ? 4093 : 65536);
    }
}

TEST(FastLoop, RowsAcrossTheOutputBuffersEnds) {
    // Long runs of blank rows and bars, far apart and near the 32-bit limit,
    // so that rows and their bar rows fall on every end of the output room.
    std::string input;
    for (long long time = 0; time < 2000000; time += 961) input += std::to_string(time) + " 60\n";
    input += "2147483000 62\n2147483647 64\n4294967295 65\n0 66\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-T1", "-D4", "-B5"}, {"-B1"}, {"-T3", "-D4"}}) {
        expect_same_output(args, input, 1 << 20, 3000000);
    }
}

TEST(FastLoop, LongLinesOfNumbers) {
    // Lines of 300 characters, columns of numbers after the time and the
    // note: the later pieces of a line fall before its time or after it,
    // and draw notes or none. Then times near the 32-bit limit.
    std::string input;
    for (int line = 0; line < 4000; ++line) {
        std::string text = std::to_string(line * 96) + ' ' + std::to_string(40 + line % 50);
        const int most = line % 3 == 0 ? 100 : 40000;
        for (int column = 0; text.size() < 299; ++column) {
            text += ' ' + std::to_string((line * 7 + column * 13) % most);
        }
        text.resize(299);
        input += text + '\n';
    }
    const std::string pad(85, ' ');
    input += "2147483000 62" + pad + "2147482000 1234" + pad + "100 1234\n";
    input += "2147483647 64" + pad + "5 1234" + pad + "6 60\n";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"-D8"}, {"-T1", "-D4", "-B5"}}) {
        expect_same_output(args, input, 1 << 20);
        expect_same_output(args, input, 4093);
    }
    // A time whose snapped sum wraps round is drawn where the rows are and
    // moves them on by none: a later piece with a time below it, but far
    // past the rows, moves them a long way, and may not be passed over as
    // one that changes nothing. Two lines of one length, so that the second
    // is read as the first one's length tells.
    for (const std::string& first : {std::string("2147483647 64"), std::string("2147483000 64")}) {
        const std::string wrapped = "0 60\n" + first + pad + "899999999 1234" + pad + "7 60\n" +
                                    first + pad + "999999999 1234" + pad + "7 60\n";
        expect_same_output({"-T8191", "-D1"}, wrapped, 1 << 20);
    }
}

TEST(FastLoop, FailuresFindTheSameOutput) {
    test::event_text make(7);
    const std::string input = make.lines(1200000);
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{100}, std::size_t{131072 + 64}, std::size_t{500000}}) {
        expect_same_output({}, input, 1 << 20, limit);
        expect_same_output({"-B1"}, input, 1000, limit);
    }
    // A read that fails after every block: the rows before it are out.
    expect_same_output({}, input, 65536, 8 << 20, EIO);
    expect_same_output({"-B1"}, "96 60\n192 62\n", 1 << 20, 8 << 20, EIO);
}

TEST(FastLoop, TheSettingsItDoesNotTakeGoThePlainWay) {
    // A first row below zero or off the grid of rows, rows of no ticks, and
    // bars of no rows: the plain loop runs, and the output is the same.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-L0"},
                                                 {"-L-3", "-B3"},
                                                 {"-T8191", "-D1", "-B4", "-L32724"},
                                                 {"-T1", "-D5"},
                                                 {"-B0"}}) {
        expect_same_output(args, "0 60\n96 62\n-500 64\n100000 65\n", 1 << 20, 200000);
    }
}

}  // namespace
}  // namespace vemra
