// The scanner at every level that runs here against the plain reader and
// read_event: the same pieces, read into the same events, on inputs of many
// blocks with every shape of line.
#include "converter/event_scan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "io/piece_reader.hpp"
#include "staff/note_places.hpp"
#include "staff/spelling.hpp"
#include "staff/staff_row.hpp"
#include "testing/event_text.hpp"

namespace vemra {
namespace {

// A placement as what it draws: a column outside the row draws nothing.
std::string drawn(const placement& at) {
    if (at.column < 0 || at.column >= row_width) return "nothing";
    return std::string(1, at.mark) + " at " + std::to_string(at.column);
}

std::string text_of(const event& e) {
    return std::to_string(e.time) + ": " + drawn(e.note);
}

// The events that can change something, as text: the scanner may leave out
// the others, so both lists are without them. An event that draws nothing
// changes nothing at a time from 0 up to the latest before it (0 before
// any), as the rows have moved past it; times from 2^31 - 2^15 on, which
// could wrap round, are not counted as the latest.
class telling_events {
  public:
    void add(const event& e) {
        if (drawn(e.note) != "nothing" || e.time < 0 || e.time > latest_) {
            list.push_back(text_of(e));
        }
        if (e.time > latest_ && e.time <= 2147483647 - 32768) latest_ = e.time;
    }

    std::vector<std::string> list;

  private:
    std::int32_t latest_ = 0;
};

staff_row spelling_for(std::int16_t key, std::int16_t centre) {
    staff_row row;
    init_row(row, centre);
    clear_row(row);
    select_spelling(row, key);
    return row;
}

std::vector<std::string> plain_events(const std::string& input, const note_places& notes,
                                      std::size_t chunk) {
    string_source source(input, chunk);
    piece_reader reader(source);
    telling_events events;
    while (const char* piece = reader.next()) events.add(read_event(piece, notes));
    return events.list;
}

// As the fast loop reads: the scanner on what is buffered, the plain reader
// for what it leaves. Small runs, so that runs end everywhere.
std::vector<std::string> scanned_events(const std::string& input, const note_places& notes,
                                        std::size_t chunk, vector_level level, std::size_t run) {
    string_source source(input, chunk);
    piece_reader reader(source);
    telling_events events;
    std::vector<event> found(run);
    for (;;) {
        const std::string_view text = reader.buffered();
        const scan_result scan =
            scan_events(level, text.data(), text.size(), notes, found.data(), run);
        for (std::size_t i = 0; i < scan.events; ++i) events.add(found[i]);
        reader.skip(scan.consumed);
        if (scan.full) continue;
        const char* piece = reader.next();
        if (piece == nullptr) break;
        events.add(read_event(piece, notes));
    }
    return events.list;
}

void expect_same_events(const std::string& input, const note_places& notes,
                        const std::string& what) {
    for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{65536}, std::size_t{777}}) {
        const std::vector<std::string> plain = plain_events(input, notes, chunk);
        for (const vector_level level : runnable_vector_levels()) {
            for (const std::size_t run : {std::size_t{1024}, std::size_t{100}}) {
                SCOPED_TRACE(what + ", " + name_of(level) + ", reads of " + std::to_string(chunk) +
                             ", runs of " + std::to_string(run));
                const std::vector<std::string> fast =
                    scanned_events(input, notes, chunk, level, run);
                ASSERT_EQ(fast.size(), plain.size());
                for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << i;
            }
        }
    }
}

TEST(EventScan, ReadsEveryShapeOfLineAsThePlainReaderDoes) {
    const note_places notes(spelling_for(0, 4));
    const std::string fifteen = "123456789012345";
    std::string numbers = "96 60";
    for (int column = 0; column < 60; ++column) numbers += " " + std::to_string(column * 37);
    const std::string lines[] = {
        "96 60",
        "96 60 62",
        "96\t60",
        "96  60",
        "96 \t 60",
        "  96 60",
        "\t96 60",
        "+96 60",
        "-96 60",
        "- 96 60",
        "96",
        "96 ",
        "",
        " ",
        "x",
        "96x60",
        "96 x",
        "96 -60",
        "96 +60",
        "96 C4",
        "96 c#4",
        "96 G# 4",
        "96 B#4",
        "96 Bb",
        "96 H",
        "96 C-1",
        "96 C+5",
        "96 C",
        "96C4",
        "4294967296 60",
        "4294967297 61",
        "9999999999 62",
        "12345678901 63",
        fifteen + " 64",
        fifteen + "6 65",
        fifteen + "67 66",
        "96 65535",
        "96 65596",
        "96 32768",
        "96 999",
        "96 1000",
        "96 0000000000000000000072",
        "0 0",
        "00000000000 60",
        "96 60\v",
        "96\v60",
        "96\f60",
        std::string("96\0 60", 6),
        std::string("96 6\0", 5),
        std::string(97, '1'),
        std::string(98, '2'),
        std::string(99, '3'),
        std::string(200, ' ') + "77 60",
        std::string(97, ' ') + "5",
        "96 60" + std::string(300, ' '),
        "C" + std::string(120, '7'),
        "96 C" + std::string(120, '4'),
        std::string(98, ' ') + "-",
        std::string(96, ' ') + "+5",
        // Long lines whose rest is blanks and tabs, or nearly.
        "96 61" + std::string(100, ' ') + "\t\t" + std::string(100, ' '),
        "96 62" + std::string(150, ' ') + "500" + std::string(50, ' '),
        "96 63" + std::string(200, ' ') + "\r",
        "96 66" + std::string(200, ' ') + "\r777 60",
        "96 64" + std::string(93, ' '),
        "96 65" + std::string(94, ' '),
        "96 67" + std::string(120, ' ') + "60" + std::string(150, ' '),
        std::string(98, '7') + "\t" + std::string(200, ' '),
        "96 68" + std::string(250, ' ') + "\v",
        "96 69" + std::string(93, ' ') + "\t" + std::string(31, ' ') + "70",
        // Long lines of numbers, whose later pieces come before the first
        // piece's time or after it, and draw notes or none.
        numbers,
        "500 60" + std::string(92, ' ') + "400 1234" + std::string(90, ' ') + "400 62",
        "500 60" + std::string(92, ' ') + "600 1234" + std::string(90, ' ') + "-7 1234",
        "2147480000 60" + std::string(85, ' ') + "7 1234" + std::string(92, ' ') + "8 2000",
    };
    std::string input;
    for (int copy = 0; copy < 150; ++copy) {
        for (const std::string& line : lines) input += line + '\n';
    }
    expect_same_events(input, notes, "the table of lines");
    expect_same_events(input.substr(0, input.size() - 1), notes, "the last with no line feed");
}

// Runs of long lines of one length, as wide inputs have, broken by lines of
// that length that are not what the lines before them were: a stop before
// the end, white space other than blanks, a rest that is not blanks.
TEST(EventScan, ReadsRunsOfLongLinesOfOneLengthAsThePlainReaderDoes) {
    const note_places notes(spelling_for(0, 4));
    std::string input;
    int time = 0;
    for (const std::size_t length : {98u, 99u, 120u, 129u, 130u, 131u, 196u, 197u, 299u}) {
        // `head`, then blanks to `length`, with `put` at `at` if given.
        const auto line = [&](const std::string& head, std::size_t at = 0,
                              const std::string& put = "") {
            std::string text = head + std::string(length - head.size(), ' ');
            if (!put.empty()) text.replace(at, put.size(), put);
            return text + '\n';
        };
        std::string numbers = std::to_string(time) + " 60";
        while (numbers.size() < length) numbers += " " + std::to_string(numbers.size() * 7);
        numbers.resize(length);
        const std::string odd[] = {
            line("96 61", length - 1, "\t"),
            line("96 62", 50, "\t"),
            line("96 63", 97, "\rC"),
            line("96 64", length - 2, "\rC"),
            line("96 72", length, "7 60"),
            // Later pieces that open like a time and a note number, but
            // are not, or have more digits.
            line("96 73", 98 % (length - 8), "7C4"),
            line("96 74", 98 % (length - 8), "7 00060"),
            line("96 75", 98 % (length - 8), "  00060"),
            line("2147480000 76", 98 % (length - 8), "7 1234"),
            line("96 69", 98 % length, "\r99999 60"),
            line("96 70", length - 9, "\r99999 60"),
            line("96 71", length - 1, "C"),
            line("96 65", 60, "\n"),
            line("96 66", 110 % length, "\v"),
            line("96 67", 98, "5 70"),
            line("96 68", length - 2, "71"),
            line("96 C4"),
            line(" -5 60"),
            line("-"),
            line("", 0, "\t"),
            line(std::string(98, '8')),
            numbers + '\n',
            numbers.substr(0, length - 3) + "\n",
        };
        for (const std::string& other : odd) {
            for (int copy = 0; copy < 3; ++copy) {
                time += 96;
                input += line(std::to_string(time) + " " + std::to_string(40 + time % 50));
            }
            input += other;
            input += numbers + '\n';
            input += numbers + '\n';
        }
    }
    expect_same_events(input, notes, "runs of long lines");
    // A Ctrl-Z, which ends the input, in place of a line feed.
    input.insert(input.size() - 1, "\x1a");
    expect_same_events(input, notes, "runs of long lines, the last ended by a Ctrl-Z");
}

TEST(EventScan, ReadsGeneratedInputsAsThePlainReaderDoes) {
    test::event_text make(20261221);
    for (int round = 0; round < 6; ++round) {
        const note_places notes(spelling_for(static_cast<std::int16_t>(round - 3),
                                             static_cast<std::int16_t>(round % 3 + 3)));
        std::string input = make.lines(300000, round % 2 == 0 ? 95 : 60);
        if (round == 4) input.insert(input.size() - 20, "\x1a");  // a Ctrl-Z ends it
        expect_same_events(input, notes, "round " + std::to_string(round));
    }
}

TEST(NotePlaces, EveryNumberIsPlacedAsPlaceOfPlacesIt) {
    // Centres that put the row at low numbers, at high numbers, across the
    // wrap of the 16-bit column, or out of reach.
    for (const int key_number : {-7, 0, 6}) {
        const auto key = static_cast<std::int16_t>(key_number);
        for (const int centre_octave : {-30000, -9000, -1, 0, 4, 9, 200, 2725, 1000, 32767}) {
            const staff_row row = spelling_for(key, static_cast<std::int16_t>(centre_octave));
            const note_places notes(row);
            for (int number = 0; number <= 32767; ++number) {
                const auto n = static_cast<std::int16_t>(number);
                const placement direct = place_of(row, {static_cast<std::int16_t>(n % 12),
                                                        static_cast<std::int16_t>(n / 12 - 1)});
                const placement placed = notes.of_number(n);
                ASSERT_EQ(drawn(placed), drawn(direct)) << number << " centre " << centre_octave;
                if (number < note_places::table_size) {
                    ASSERT_EQ(drawn(notes.of_small_number(static_cast<std::uint32_t>(n))),
                              drawn(direct))
                        << number;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vemra
