// A notated score counted as a musician counts it: the beats of compound and
// additive meters, a pickup's beats from the bar line back, keys beyond six
// sharps or flats as their enharmonic keys, and every measure drawn.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/in_process.hpp"

namespace vemra::test {
namespace {

// One part in `divisions` a quarter: `measures` of quarter notes (a count
// each: 0 for a whole measure's rest), the first with `time` and `fifths`.
std::string notated(int divisions, const std::string& beats, const std::string& beat_type,
                    const std::vector<std::string>& measures, int fifths = 0, bool pickup = false) {
    std::string body;
    for (std::size_t i = 0; i < measures.size(); ++i) {
        body += "<measure number=\"" + std::to_string(pickup ? i : i + 1) + "\"" +
                (pickup && i == 0 ? " implicit=\"yes\"" : "") + ">";
        if (i == 0)
            body += "<attributes><divisions>" + std::to_string(divisions) +
                    "</divisions><key><fifths>" + std::to_string(fifths) +
                    "</fifths></key><time><beats>" + beats + "</beats><beat-type>" + beat_type +
                    "</beat-type></time></attributes>";
        body += measures[i];
        body += "</measure>";
    }
    return "<?xml version=\"1.0\"?>\n<score-partwise version=\"4.0\"><part-list><score-part "
           "id=\"P1\"><part-name>Piano</part-name></score-part></part-list><part id=\"P1\">" +
           body + "</part></score-partwise>\n";
}

std::string note(int duration) {
    return "<note><pitch><step>G</step><octave>4</octave></pitch><duration>" +
           std::to_string(duration) + "</duration></note>";
}

outcome run_on(const std::string& xml, std::vector<std::string> args) {
    args.push_back("song.musicxml");
    memory_files files;
    files.files["song.musicxml"] = xml;
    return run_vemra_midi_on(args, files);
}

// What stands right of the 62 columns of each staff line, "Key is:" lines
// left out.
std::vector<std::string> margins(const std::string& score) {
    std::vector<std::string> out;
    std::istringstream in(score);
    for (std::string line; std::getline(in, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (!line.starts_with("Key is:")) out.push_back(line.size() > 62 ? line.substr(62) : "");
    }
    return out;
}

std::vector<std::string> first(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size()))};
}

TEST(NotatedCount, AdditiveAndCompoundMetersAreCountedInTheirBeats) {
    struct meter_case {
        const char* beats;
        const char* beat_type;
        int eighths;                   // in a bar
        std::vector<std::string> bar;  // the margins of its bar row and rows, at eighth rows
    };
    const meter_case cases[] = {
        {"3+2+3", "8", 8, {"  1 3+2+3/8", "", "", "", " .2", "", " .3", "", ""}},
        {"2+2+3", "8", 7, {"  1 2+2+3/8", "", "", " .2", "", " .3", "", ""}},
        {" 3 + 2 ", "8", 5, {"  1 3+2/8", "", "", "", " .2", ""}},
        {"6", "8", 6, {"  1 6/8", "", "", "", " .2", "", ""}},
        {"5", "8", 5, {"  1 5/8", "", " .2", " .3", " .4", " .5"}},
    };
    for (const meter_case& c : cases) {
        SCOPED_TRACE(c.beats);
        // Two bars of eighths (one division an eighth, two a quarter).
        std::string bar;
        for (int i = 0; i < c.eighths; ++i) bar += note(1);
        const outcome r = run_on(notated(2, c.beats, c.beat_type, {bar, bar}), {"--score", "-D8"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(first(margins(r.out), c.bar.size()), c.bar) << r.out;
    }
}

TEST(NotatedCount, APickupIsCountedBackFromTheBarLine) {
    struct pickup_case {
        const char* name;
        const char* beats;
        const char* beat_type;
        int divisions;                     // a quarter, at quarter rows (-D4)
        int pickup;                        // its length in divisions
        int bar;                           // a full bar's
        std::vector<std::string> margins;  // of the pickup's bar row and rows, and the next bar row
        bool implicit = true;              // written as not counted
    };
    const pickup_case cases[] = {
        {"one beat in 4/4", "4", "4", 1, 1, 4, {"  0 4/4", " .4", "  1"}},
        {"two beats in 4/4", "4", "4", 1, 2, 4, {"  0 4/4", " .3", " .4", "  1"}},
        {"two beats in 3/4", "3", "4", 1, 2, 3, {"  0 3/4", " .2", " .3", "  1"}},
        {"a dotted quarter in 6/8", "6", "8", 2, 3, 6, {"  0 6/8", " .2", "", "", "  1"}},
        {"an eighth in 6/8", "6", "8", 2, 1, 6, {"  0 6/8", "", "  1"}},
        // A short first measure that is counted is bar 1, from its own bar line.
        {"a short bar 1", "4", "4", 1, 2, 4, {"  1 4/4", "", " .2", "  2"}, false},
    };
    for (const pickup_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool eighths = c.divisions == 2;
        std::string pickup, bar;
        for (int i = 0; i < c.pickup; ++i) pickup += note(1);
        for (int i = 0; i < c.bar; ++i) bar += note(1);
        const outcome r =
            run_on(notated(c.divisions, c.beats, c.beat_type, {pickup, bar}, 0, c.implicit),
                   {"--score", eighths ? "-D8" : "-D4"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> m = margins(r.out);
        EXPECT_EQ(first(m, c.margins.size()), c.margins) << r.out;
        // The full bar after it is counted from its own bar line.
        ASSERT_GT(m.size(), c.margins.size());
        EXPECT_EQ(m[c.margins.size()], "");
    }
}

TEST(NotatedCount, KeysBeyondSixSharpsOrFlatsAreTheirEnharmonicKeys) {
    struct key_case {
        int fifths;
        const char* line;
    };
    const key_case cases[] = {
        {7, "Key is:-5 Db major"}, {-7, "Key is:5 B major"},  {8, "Key is:-4 Ab major"},
        {-11, "Key is:1 G major"}, {11, "Key is:-1 F major"}, {-9, "Key is:3 A major"},
    };
    for (const key_case& c : cases) {
        const outcome r = run_on(notated(1, "4", "4", {note(4)}, c.fifths), {"--score"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(std::string(c.line) + "\r\n")) << c.fifths << "\n" << r.out;
    }
}

}  // namespace
}  // namespace vemra::test
