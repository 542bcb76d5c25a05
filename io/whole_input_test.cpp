/*
 * Checks that read_whole gives back exactly the bytes of its source, with a size hint or without
 * one, and that a failed read comes out as an io_failure.
 */
#include "io/whole_input.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "io/memory_stream.hpp"

namespace vemra {
namespace {

// A source that knows its size, like a regular file.
class sized_source final : public byte_source {
  public:
    explicit sized_source(const std::string& text) : text_(text), inner_(text, 1000) {}
    long read(char* buffer, std::size_t capacity) override { return inner_.read(buffer, capacity); }
    std::size_t size_hint() const override { return text_.size(); }

  private:
    // Held by reference, so the string must outlive the source.
    const std::string& text_;
    string_source inner_;
};

std::string as_text(const byte_block& block) {
    return std::string(block.bytes().begin(), block.bytes().end());
}

TEST(WholeInput, ReadsEveryByteInShortReadsWithOrWithoutASize) {
    std::string text;
    // 7 and 256 share no factor, so the text runs through all 256 byte values, zero included,
    // before it repeats.
    for (int i = 0; i < 300000; ++i) text += static_cast<char>(i * 7);
    string_source pipe(text, 777);
    EXPECT_EQ(as_text(read_whole(pipe)), text);
    sized_source file(text);
    EXPECT_EQ(as_text(read_whole(file)), text);
    string_source empty("");
    EXPECT_EQ(read_whole(empty).size(), 0u);
}

TEST(WholeInput, AFailedReadIsThrown) {
    const std::string text(100000, 'a');
    // The failure comes after 100000 good bytes, which read_whole must drop.
    string_source failing(text, 4096, EIO);
    try {
        read_whole(failing);
        FAIL() << "no failure";
    } catch (const io_failure& failure) {
        EXPECT_EQ(failure.direction, io_failure::reading);
        EXPECT_EQ(failure.error, EIO);
    }
}

}  // namespace
}  // namespace vemra
