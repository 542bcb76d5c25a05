/*
 * Checks the option letters and their values by calling read_arguments directly through read(),
 * and the effect of options on output, messages and exit status by whole runs through run_vemra.
 * The second kind also covers row_length and stop_with, since settings are judged only once the
 * event loop starts.
 */
#include "converter/arguments.hpp"

#include <gtest/gtest.h>

#include "testing/in_process.hpp"
#include "testing/score_lines.hpp"

namespace vemra::test {
namespace {

const std::string usage =
    "vemra Text->Score by Taloberinth \r\n"
    "Options are: \r\n"
    "\tTn: TickPerQuart \r\n"
    "\tBn: Beat(Quart)PerBar \r\n"
    "\tDn: DisplayResolution \r\n"
    "\tKn: Key \r\n"
    "\tLn: set start Location by bar \r\n"
    "\tCn: set Center C octave \r\n";

// The key lines go to a local sink and are dropped here. The usage check does not abort the test,
// so the values come back even if it fails.
settings read(const std::vector<std::string>& args) {
    string_sink sink;
    out_buffer out(sink);
    const argument_result result = read_arguments(args, out);
    EXPECT_FALSE(result.usage);
    return result.values;
}

TEST(Options, LettersSlashesCaseAndValues) {
    const settings defaults = read({});
    EXPECT_EQ(defaults.ticks_per_quarter, 96);
    EXPECT_EQ(defaults.beats_per_bar, 4);
    EXPECT_EQ(defaults.display_resolution, 4);
    EXPECT_EQ(defaults.key, 0);
    EXPECT_EQ(defaults.start_bar, 1);
    EXPECT_EQ(defaults.centre_c_octave, 4);

    // T is given twice: "/t480" sets 480, then the bare "-T" overwrites it.
    const settings s = read({"/t480", "-b3", "/D8", "-l-2", "-c5", "-T", "120", "input.txt"});
    EXPECT_EQ(s.ticks_per_quarter, 0);  // "-T" alone is 0 and "120" is skipped
    EXPECT_EQ(s.beats_per_bar, 3);
    EXPECT_EQ(s.display_resolution, 8);
    EXPECT_EQ(s.start_bar, -2);
    EXPECT_EQ(s.centre_c_octave, 5);
    // As one argument, the blank belongs to the option's own text and the number after it is read.
    EXPECT_EQ(read({"-T 120"}).ticks_per_quarter, 120);
    EXPECT_EQ(read({"-T480", "-t96x"}).ticks_per_quarter, 96);  // the last one counts
    // 70000 - 65536 = 4464.
    EXPECT_EQ(read({"-T70000"}).ticks_per_quarter, 4464);       // 16 bits wrap
    EXPECT_EQ(read({"", "+T5"}).ticks_per_quarter, 96);
}

TEST(Options, EveryKeyOptionEchoesItsTextAsGiven) {
    const outcome r = run_vemra({"-K2", "/k-1", "-Kfoo", "-K", "-K 3 x"}, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find(bar)),
              "Key is:2\r\nKey is:-1\r\nKey is:foo\r\nKey is:\r\nKey is: 3 x\r\n");
    // The echo shows the text, the setting holds the number: text without digits gives 0.
    EXPECT_EQ(read({"-K2", "-K-1"}).key, -1);
    EXPECT_EQ(read({"-Kfoo"}).key, 0);
}

TEST(Options, AnUnknownOptionPrintsUsageAndStops) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-X"}, {"-"}, {"/"}, {"-?"}, {"-\xe9"}, {"-T96", "-Q", "-Z"}}) {
        const outcome r = run_vemra(args, "0 60\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage);
    }
    // Key lines before the unknown option stay; nothing after it is read.
    const outcome r = run_vemra({"-K2", "-X", "-K3"}, "0 60\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Key is:2\r\n");
    EXPECT_EQ(r.err, usage);
}

// Two places stop these runs. row_length throws for D = 0 and for 4 x 8192, which wraps to -32768
// and has no 16-bit quotient by -1. It lets B = 0 and a row of 0 ticks through, so those stop
// later, once rows are handled.
TEST(Options, ZeroDivisorsStopWithDivisionByZero) {
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"-D0"}, "0 60\n"},
        {{"-B0"}, ""},
        {{"-B0"}, "0 60\n0 62\n96 64\n"},  // at the first bar test
        {{"-T1", "-D5"}, ""},              // 4 / 5 is 0 ticks a row
        {{"-T1", "-D5"}, "0 60\n"},
        {{"-T8192", "-D-1"}, ""},  // -32768 / -1 does not fit
        {{"-K1", "-D0"}, ""},
    };
    for (const auto& c : cases) {
        const outcome r = run_vemra(c.args, c.input);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(r.err, "\r\nDivision by 0\r\n");
        EXPECT_EQ(r.out.find(blank), std::string::npos) << "no staff row";
    }
    // The key line is still buffered when the exception is thrown; stop_with flushes it before the
    // message.
    EXPECT_EQ(run_vemra({"-K1", "-D0"}, "").out, "Key is:1\r\n");
}

TEST(Options, ANegativeRowLengthIsRefusedBeforeReading) {
    // The quotients are 384 / -4 = -96, -32768 / 4 = -8192, -4 / 4 = -1 and, as 36000 wraps to
    // -29536, -29536 / 4 = -7384.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-D-4"}, {"-T8192"}, {"-T-1"}, {"-K5", "-T9000"}}) {
        const outcome r = run_vemra(args, "0 60\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("row length is negative"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("-T or -D"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(r.out.find(blank), std::string::npos);
    }
    EXPECT_EQ(run_vemra({"-K5", "-T9000"}, "").out, "Key is:5\r\n");
    // Only the quotient's sign is tested, not each setting's: -32 / -4 = 8.
    EXPECT_EQ(run_vemra({"-T-8", "-D-4"}, "").status, 0);  // both negative: 8 ticks a row
}

}  // namespace
}  // namespace vemra::test
