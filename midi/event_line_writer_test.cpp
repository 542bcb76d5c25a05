/*
 * Writes the same lines through the plain and the table-driven writer, each into a string of its
 * own, and compares the whole texts. A list of chosen edges comes first, then a long random run
 * from a fixed seed, which repeats exactly.
 */
#include "midi/event_line_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "midi/event_lines.hpp"

namespace vemra::midi {
namespace {

struct line {
    std::uint64_t tick;
    unsigned note;
};

std::string plain(const std::vector<line>& lines) {
    string_sink sink;
    out_buffer out(sink);
    for (const line& l : lines) write_event_line(out, l.tick, l.note);
    out.flush();
    return sink.text;
}

std::string fast(const std::vector<line>& lines) {
    string_sink sink;
    out_buffer out(sink);
    // One writer takes the whole list, so the digits it keeps from line to line are tested too.
    event_line_writer writer(out);
    for (const line& l : lines) writer.write(l.tick, l.note);
    out.flush();
    return sink.text;
}

TEST(EventLineWriter, WritesWhatThePlainWriterWrites) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // Carries through nines, a first digit added, each number of digits
    // from one to nine (the word of eight digits and past it), steps back,
    // and the largest ticks.
    const std::vector<line> edges = {
        {0, 0},
        {0, 127},
        {9, 1},
        {10, 2},
        {99, 3},
        {100, 4},
        {999, 5},
        {1998, 6},
        {1999, 7},
        {2998, 8},
        {2999, 9},
        {12, 10},
        {12, 255},
        {99999, 0},
        {100998, 11},
        {100999, 12},
        {most - 1000, 1},
        {most - 1, 2},
        {most, 3},
        {0, 4},
        {5, 5},
        {1000000000, 6},
        {999999999999, 7},
        {1000000000000, 8},
        {9999, 1},
        {10000, 2},
        {10001, 3},
        {99999999, 4},
        {100000000, 5},
        {99999999, 6},
        {12345678, 7},
        {1020304, 8},
        {10000000, 9},
        {0, 10},
    };
    // The step from 100000000 back to 99999999 returns from the wide text to the kept high half:
    // its base is 99990000, and the difference of 9999 is just within the run.
    EXPECT_EQ(fast(edges), plain(edges));

    std::mt19937_64 random(20261220);
    std::vector<line> lines;
    std::uint64_t tick = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t kind = random() % 100;
        if (kind < 70) {
            tick += random() % 50;
        } else if (kind < 90) {
            tick += 900 + random() % 200;  // either side of the carrying limit
        } else if (kind < 95) {
            tick = random() % 100000;  // backwards, as out-of-order use might
        } else {
            // A shift of 0 to 63 bits gives ticks of every length, and later steps go on from
            // there. A sum past 64 bits wraps to a small tick, the same for both writers.
            tick = random() >> (random() % 64);
        }
        lines.push_back({tick, static_cast<unsigned>(random() % 256)});
    }
    EXPECT_EQ(fast(lines), plain(lines));
}

}  // namespace
}  // namespace vemra::midi
