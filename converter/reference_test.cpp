// The converter against the plain row-by-row model, on many generated
// option lists and inputs: times in and out of order, near the 32-bit
// limits, far apart and below zero; tokens of every form; carriage returns,
// Ctrl-Z, NUL bytes and long lines; and reads of every size.
#include <gtest/gtest.h>

#include <random>

#include "testing/in_process.hpp"
#include "testing/reference_model.hpp"
#include "testing/score_lines.hpp"

namespace vemra::test {
namespace {

class generator {
  public:
    explicit generator(unsigned seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }

    std::vector<std::string> options() {
        static const char* const values[] = {
            "1",    "2",  "3", "4", "5", "8", "12", "96",    "-1",     "-4",  "0",  "480",
            "8191", "-6", "6", "7", "",  "x", "+2", "32767", "-32768", "100", "-2", " 3"};
        static const char letters[] = "TBDKLCtbdklc";
        std::vector<std::string> args;
        for (int n = below(4); n > 0; --n) {
            std::string arg = chance(80) ? "-" : "/";
            arg += letters[below(12)];
            arg += values[below(24)];
            args.push_back(arg);
        }
        if (chance(5)) args.push_back("file.txt");
        return args;
    }

    std::string token() {
        static const char* const names[] = {"C", "D", "E", "F", "G", "A", "B", "H", "z", "c"};
        switch (below(8)) {
            case 0:
                return "";
            case 1:
                return std::to_string(below(140));
            case 2:
                return std::to_string(below(70000));
            case 3:
                return std::string(names[below(10)]) + (chance(40) ? "#" : "") +
                       (chance(20) ? " " : "") + std::to_string(below(12) - 2);
            case 4:
                return std::string(names[below(10)]);
            case 5:
                return chance(50) ? "?60" : "-60";
            default:
                return std::to_string(30 + below(70));
        }
    }

    std::string input() {
        std::string text;
        long long time = below(3) == 0 ? -below(2000) : 0;
        const int lines = below(40);
        for (int i = 0; i < lines; ++i) {
            switch (below(12)) {
                case 0:
                    time -= below(500);
                    break;  // late
                case 1:
                    time += below(20000);
                    break;  // a gap
                case 2:
                    time = 2147483647 - below(3000);
                    break;  // near the limit
                case 3:
                    time = -2147483647 - 1 + below(3000);
                    break;
                default:
                    time += below(3) * below(200);
                    break;
            }
            std::string line = std::to_string(time);
            if (chance(5)) line = " " + line;
            if (chance(85)) line += chance(80) ? " " : "\t";
            line += token();
            if (chance(3))
                line +=
                    std::string(static_cast<std::size_t>(80 + below(150)), chance(50) ? ' ' : '7');
            if (chance(3))
                line.insert(static_cast<std::size_t>(below(static_cast<int>(line.size()) + 1)), 1,
                            '\r');
            if (chance(1)) line += '\x1a';
            if (chance(1))
                line.insert(static_cast<std::size_t>(below(static_cast<int>(line.size()) + 1)), 1,
                            '\0');
            text += line;
            if (!chance(3) || i + 1 < lines) text += chance(10) ? "\r\n" : "\n";
        }
        return text;
    }

  private:
    std::mt19937 rng_;
};

TEST(AgainstTheModel, GeneratedRunsMatchByteForByte) {
    constexpr std::size_t limit = 40000;
    generator gen(20261220);
    for (int i = 0; i < 4000; ++i) {
        const std::vector<std::string> args = gen.options();
        const std::string input = gen.input();
        const std::size_t chunk =
            gen.chance(30) ? static_cast<std::size_t>(1 + gen.below(200)) : 1 << 20;
        string_source in(input, chunk);
        string_sink out(limit);
        string_sink err;
        const int status = run(args, in, out, err);
        const reference::outcome expected = reference::run(args, input, limit);

        const std::string context = "case " + std::to_string(i) + " " +
                                    testing::PrintToString(args) + " input " +
                                    testing::PrintToString(input);
        ASSERT_EQ(out.text, expected.out) << context;
        if (expected.cut) {
            ASSERT_EQ(status, 1) << context;
            continue;
        }
        ASSERT_EQ(status, expected.status) << context;
        if (expected.err == "negative") {
            ASSERT_NE(err.text.find("row length is negative"), std::string::npos) << context;
        } else if (expected.err.rfind("vemra Text", 0) == 0) {
            ASSERT_EQ(err.text.rfind("vemra Text", 0), 0u) << context;
        } else {
            ASSERT_EQ(err.text, expected.err) << context;
        }
    }
}

// Lines that repeat the time of the line before, or nearly: the converter
// settles repeated times without reading them again.
TEST(AgainstTheModel, RepeatedTimesMatch) {
    const std::string fifteen = "123456789012345";
    const char* const inputs[] = {
        "96 60\n96 62\n96\t64\n96\n96 65\n",
        "96 60\n960 62\n9 64\n96 65\n",
        "1234567 60\n12345678 62\n12345678 64\n123456789 65\n123456789 67\n",
        "4294967296 60\n4294967296 62\n0 64\n",
        "96 60\n  96 62\n96 64\n-96 65\n-96 67\n96 69\n",
        "96 60\r\n96 62\r\n96 64\n",
        "96\x1a",
    };
    std::vector<std::string> all(std::begin(inputs), std::end(inputs));
    all.push_back(fifteen + " 60\n" + fifteen + " 62\n" + fifteen + "1 64\n");
    all.push_back(fifteen + "6 60\n" + fifteen + "6 62\n");
    all.push_back(std::string("96\0 60\n96\0 62\n96 64\n", 20));
    all.push_back("96 60\n" + std::string(96, '9') + "\n96 62\n");  // a piece cut at 98 between
    for (const std::string& input : all) {
        for (const std::vector<std::string>& args :
             std::vector<std::vector<std::string>>{{}, {"-D8"}, {"-T1", "-D4", "-B3"}}) {
            constexpr std::size_t limit = 20000;
            string_source in(input);
            string_sink out(limit);
            string_sink err;
            const int status = run(args, in, out, err);
            const reference::outcome expected = reference::run(args, input, limit);
            ASSERT_EQ(out.text, expected.out) << testing::PrintToString(input);
            ASSERT_EQ(status, expected.cut ? 1 : expected.status);
        }
    }
}

// Settings whose first row time wraps in 32 bits (so it is no multiple of the
// row length), rows that climb past the 32-bit limit, and bar counts at the
// ends of the 16-bit range.
TEST(AgainstTheModel, ExtremeSettingsMatch) {
    constexpr std::size_t limit = 20000;
    const char* const inputs[] = {"2147483000 60\n", "2147450000 60\n0 62\n",
                                  "-2147483000 60\n0 62\n", "0 60\n100000 62\n", ""};
    std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
        // The first row 6421808 ticks below zero, no multiple of 32764: the
        // rows cross zero between two multiples.
        {{"-T8191", "-D1", "-B4", "-L32724"}, "0 60\n100000 62\n"},
        // The first row 6487208 ticks below the last multiple before the
        // 32-bit limit: the rows step past the limit and wrap below zero.
        {{"-T8191", "-D1", "-B3", "-L-21913"}, "2147467250 60\n"},
    };
    for (const char* t : {"-T8191", "-T5000", "-T1"}) {
        for (const char* d : {"-D1", "-D3", "-D7"}) {
            for (const char* b : {"-B32767", "-B-32768", "-B3", "-B-1"}) {
                for (const char* l : {"-L32767", "-L-32768", "-L2", "-L-1"}) {
                    for (const char* input : inputs) runs.push_back({{t, d, b, l}, input});
                }
            }
        }
    }
    for (const auto& [args, input] : runs) {
        string_source in(input);
        string_sink out(limit);
        string_sink err;
        const int status = run(args, in, out, err);
        const reference::outcome expected = reference::run(args, input, limit);
        const std::string context = testing::PrintToString(args) + " " + input;
        ASSERT_EQ(out.text, expected.out) << context;
        ASSERT_EQ(status, expected.cut ? 1 : expected.status) << context;
    }
}

}  // namespace
}  // namespace vemra::test
