#include "io/tidy_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/memory_stream.hpp"

namespace vemra {
namespace {

// Bytes given in pieces of every size come out the same.
TEST(TidyLines, LineEndsAreLfAndTrailingBlanksGo) {
    struct tidy_case {
        std::string in, out;
    };
    const tidy_case cases[] = {
        {"a  \r\nb\r\n", "a\nb\n"},
        {"  | |   \r\n", "  | |\n"},
        {"a \r b\r\n", "a \r b\n"},  // a CR inside a line stays
        {"last line  ", "last line"},
        {"\r\n\r\n", "\n\n"},
        {"", ""},
    };
    for (const tidy_case& c : cases) {
        for (std::size_t piece = 1; piece <= c.in.size() + 1; ++piece) {
            string_sink sink;
            tidy_lines_sink tidy(sink);
            for (std::size_t at = 0; at < c.in.size(); at += piece)
                ASSERT_EQ(tidy.write(c.in.data() + at, std::min(piece, c.in.size() - at)), 0);
            ASSERT_EQ(tidy.finish(), 0);
            EXPECT_EQ(sink.text, c.out) << c.in << " in pieces of " << piece;
        }
    }
}

// Blanks held back where a block is passed on: those that end a line go
// with it, those inside one stay, however long the run.
TEST(TidyLines, ARunOfBlanksAcrossABlockIsHeldBack) {
    const std::string run(70000, ' ');
    struct run_case {
        const char* name;
        std::vector<std::string> writes;
        std::string out;
    };
    const run_case cases[] = {
        {"trailing, longer than a block", {"a" + run, "\r\nb"}, "a\nb"},
        {"inside a line, longer than a block", {"a" + run, "b\n"}, "a" + run + "b\n"},
        {"trailing at the end", {"a" + run}, "a"},
        {"trailing, the block full before it",
         {std::string(65536, 'x') + "   ", "\r\ny"},
         std::string(65536, 'x') + "\ny"},
        {"inside, the block full before it",
         {std::string(65536, 'x') + "   ", "y"},
         std::string(65536, 'x') + "   y"},
    };
    for (const run_case& c : cases) {
        string_sink sink;
        tidy_lines_sink tidy(sink);
        for (const std::string& w : c.writes) ASSERT_EQ(tidy.write(w.data(), w.size()), 0);
        ASSERT_EQ(tidy.finish(), 0);
        EXPECT_EQ(sink.text, c.out) << c.name;
    }
}

TEST(TidyLines, ALongTextGoesOnInBlocks) {
    std::string in, out;
    for (int i = 0; i < 20000; ++i) {
        in += "row " + std::to_string(i) + "      \r\n";
        out += "row " + std::to_string(i) + "\n";
    }
    string_sink sink;
    tidy_lines_sink tidy(sink);
    ASSERT_EQ(tidy.write(in.data(), in.size()), 0);
    EXPECT_GT(sink.text.size(), 0u);
    ASSERT_EQ(tidy.finish(), 0);
    EXPECT_EQ(sink.text, out);
}

}  // namespace
}  // namespace vemra
