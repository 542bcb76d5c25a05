#include "io/piece_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_stream.hpp"

namespace vemra {
namespace {

// Every piece of `input`, each up to its line feed or its NUL.
std::vector<std::string> pieces(const std::string& input, std::size_t chunk = 1 << 20) {
    string_source source(input, chunk);
    piece_reader reader(source);
    std::vector<std::string> result;
    while (const char* piece = reader.next()) {
        std::string text;
        while (*piece != '\0' && *piece != '\n') text += *piece++;
        if (*piece == '\n') text += '\n';
        result.push_back(text);
    }
    return result;
}

using list = std::vector<std::string>;

TEST(PieceReader, SplitsLinesAndLongLinesIntoPiecesOf98) {
    const std::string a97(97, 'a');
    const std::string a98(98, 'a');
    const std::string b(150, 'b');
    const struct {
        std::string input;
        list expected;
    } cases[] = {
        {"", {}},
        {"\n", {"\n"}},
        {"1 60\n2 62", {"1 60\n", "2 62"}},  // the last line needs no line feed
        {a97 + "\n", {a97 + "\n"}},          // 98 with its line feed: one piece
        {a98 + "\n", {a98, "\n"}},           // the line feed comes alone
        {b + "\n", {std::string(98, 'b'), std::string(52, 'b') + "\n"}},
        {"1 60\r\n\r\n", {"1 60\n", "\n"}},
        {"1 6\r0\n", {"1 60\n"}},  // carriage returns go before measuring
        {std::string(97, 'c') + "\r\r\n", {std::string(97, 'c') + "\n"}},
        {"\r\r\r", {}},  // nothing but carriage returns: no piece
        {"1 60\n2 62\x1a"
         "3 64\n",
         {"1 60\n", "2 62"}},  // Ctrl-Z ends the input
        {"\x1a"
         "1 60\n",
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pieces(c.input), c.expected) << '"' << c.input << '"';
        EXPECT_EQ(pieces(c.input, 1), c.expected) << "one byte a read: \"" << c.input << '"';
    }
}

TEST(PieceReader, KeepsNulBytesInsideAPiece) {
    const std::string input("1\0002\n3\n", 6);
    string_source source(input);
    piece_reader reader(source);
    const char* piece = reader.next();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(std::string(piece, 4), std::string("1\0002\n", 4));
    EXPECT_STREQ(reader.next(), "3\n");
    EXPECT_EQ(reader.next(), nullptr);
}

TEST(PieceReader, SameLinesAcrossBlocksAndShortReads) {
    // Lines of every length from 1 to 300, so that pieces straddle every
    // boundary of the reader's blocks and of its scans.
    std::string input;
    list expected;
    for (int length = 1; length <= 300; ++length) {
        const std::string line(static_cast<std::size_t>(length - 1),
                               static_cast<char>('a' + length % 26));
        input += line + "\n";
        std::size_t at = 0;
        const std::string whole = line + "\n";
        while (at < whole.size()) {
            expected.push_back(whole.substr(at, 98));
            at += 98;
        }
    }
    std::string many;
    list many_expected;
    for (int i = 0; i < 20; ++i) {
        many += input;
        many_expected.insert(many_expected.end(), expected.begin(), expected.end());
    }
    EXPECT_EQ(pieces(many), many_expected);
    EXPECT_EQ(pieces(many, 4093), many_expected);
    EXPECT_EQ(pieces(input, 1), expected);
}

TEST(PieceReader, ReportsAFailedRead) {
    string_source source("1 60\n", 1 << 20, EIO);
    piece_reader reader(source);
    EXPECT_STREQ(reader.next(), "1 60\n");
    try {
        reader.next();
        FAIL() << "expected a read failure";
    } catch (const io_failure& failure) {
        EXPECT_EQ(failure.error, EIO);
    }
}

}  // namespace
}  // namespace vemra
