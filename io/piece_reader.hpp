// Reads the input as event lines: carriage returns are dropped, a Ctrl-Z ends
// the input, and a line longer than 98 characters (its line feed included)
// comes in pieces of at most 98, each an event line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/byte_stream.hpp"

namespace vemra {

class piece_reader {
  public:
    static constexpr std::size_t max_piece = 98;

    explicit piece_reader(byte_source& source);
    piece_reader(const piece_reader&) = delete;
    piece_reader& operator=(const piece_reader&) = delete;

    // The next piece, valid until the next call; nullptr at the end of
    // input. A piece ends with its line feed, or else with a NUL after its
    // last character; the 16 bytes from its start can always be read.
    // Throws io_failure.
    const char* next();

    // The bytes read and not yet handed out, from the start of a piece; the
    // 64 bytes after them can be read too. Empty once a Ctrl-Z is read. For
    // a scanner that finds pieces itself, and then moves past them with
    // skip(); next() reads more when it is needed.
    std::string_view buffered() const {
        return ended_ ? std::string_view() : std::string_view(buf_ + pos_, len_ - pos_);
    }
    // Moves past the first `size` bytes of buffered(), which must be whole
    // pieces, as next() would have given them.
    void skip(std::size_t size) {
        if (size == 0) return;
        pos_ += size;
        rescan();
    }

  private:
    static constexpr std::size_t block = 64 * 1024;
    static constexpr std::size_t span = 64;  // bytes looked at in one scan

    // One bit for each line feed, carriage return or Ctrl-Z in text[0, 64).
    static std::uint64_t find_stops(const char* text);
    std::size_t next_stop(std::size_t limit);
    void rescan();
    const char* copy_piece(std::size_t size);
    const char* copy_slowly();
    bool fill();

    byte_source& source_;
    char* buf_;  // own_
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool at_eof_ = false;
    bool ended_ = false;  // a Ctrl-Z has been read
    // The line feeds, carriage returns and Ctrl-Zs of buf_[scanned_,
    // scanned_ + span) that lie at pos_ or later, one bit each. Finding a
    // line's end then does not wait on the scan of the line before.
    std::size_t scanned_ = 0;
    std::uint64_t stops_ = 0;
    char own_[block + span] = {};  // a scan may read past the data
    // A piece without a line feed, or with carriage returns taken out.
    char line_[max_piece + 1];
};

}  // namespace vemra
