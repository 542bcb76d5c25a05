// The fast loop against the plain reader: on inputs many blocks long, with
// lines of every length, pieces across block ends, carriage returns,
// Ctrl-Z and short reads, both must give the same pieces in the same order.
#include "io/piece_loop.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "io/piece_reader.hpp"

namespace vemra {
namespace {

// A piece as text: up to and with its line feed, or up to its NUL.
std::string text_of(const char* piece) {
    std::string text;
    while (*piece != '\0' && *piece != '\n') text += *piece++;
    if (*piece == '\n') text += '\n';
    return text;
}

std::vector<std::string> plain_pieces(const std::string& input, std::size_t chunk) {
    string_source source(input, chunk);
    piece_reader reader(source);
    std::vector<std::string> pieces;
    while (const char* piece = reader.next()) pieces.push_back(text_of(piece));
    return pieces;
}

std::vector<std::string> fast_pieces(const std::string& input, std::size_t chunk) {
    string_source source(input, chunk);
    piece_reader reader(source);
    std::vector<std::string> pieces;
    for_each_piece(reader, [&](const char* piece) { pieces.push_back(text_of(piece)); });
    return pieces;
}

// About `size` bytes of lines: mostly short event lines, some long ones
// (pieces of 98 and their tails), and now and then a carriage return, a NUL
// or, with `ctrl_z`, one Ctrl-Z late in the input.
std::string generated(std::mt19937& random, std::size_t size, bool ctrl_z) {
    std::string text;
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    while (text.size() < size) {
        const unsigned kind = below(100);
        std::string line;
        if (kind < 70) {
            line = std::to_string(below(100000)) + ' ' + std::to_string(below(128));
        } else if (kind < 90) {
            const char letter = static_cast<char>('a' + below(26));
            for (unsigned n = 90 + below(230); n > 0; --n) line += letter;
        } else if (kind < 95) {
            line = "96 6\r0";
        } else {
            line = std::string("1") + '\0' + " 60";
        }
        text += line + '\n';
    }
    if (ctrl_z) text.insert(text.size() - below(50) - 1, 1, '\x1a');
    return text;
}

TEST(PieceLoop, GivesThePiecesOfThePlainReader) {
    std::mt19937 random(20261220);
    const std::size_t chunks[] = {1 << 20, 65536, 4093, 100, 1};
    for (std::size_t round = 0; round < 12; ++round) {
        const bool ctrl_z = round % 3 == 2;
        const std::string input = generated(random, 200000 + 50000 * (round % 4), ctrl_z);
        for (const std::size_t chunk : chunks) {
            if (chunk == 1 && round % 4 != 0) continue;  // byte by byte is slow: a few rounds
            SCOPED_TRACE("round " + std::to_string(round) + ", reads of " + std::to_string(chunk));
            const std::vector<std::string> plain = plain_pieces(input, chunk);
            const std::vector<std::string> fast = fast_pieces(input, chunk);
            ASSERT_EQ(fast.size(), plain.size());
            for (std::size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << i;
        }
    }
}

TEST(PieceLoop, LongLinesAcrossEveryBlockEnd) {
    // One long line whose 98-character pieces fall at every offset from a
    // block's end, and a short line after it that crosses the end.
    for (std::size_t shift = 0; shift < 200; shift += 7) {
        const std::string input = std::string(shift, 'x') + "\n" +
                                  std::string(65536 + 3 * 98 + 5, 'y') + "\n1 60\n" +
                                  std::string(70000, 'z');
        ASSERT_EQ(fast_pieces(input, 1 << 20), plain_pieces(input, 1 << 20)) << shift;
        ASSERT_EQ(fast_pieces(input, 65536 - shift), plain_pieces(input, 65536 - shift)) << shift;
    }
}

}  // namespace
}  // namespace vemra
