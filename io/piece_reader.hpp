// Reads the input as event lines: carriage returns are dropped, a Ctrl-Z ends
// the input, and a line longer than 98 characters (its line feed included)
// comes in pieces of at most 98, each an event line of its own.
#pragma once

#include <cstddef>

#include "io/byte_stream.hpp"

namespace vemra {

class piece_reader {
  public:
    static constexpr std::size_t max_piece = 98;

    explicit piece_reader(byte_source& source) : source_(source) {}
    piece_reader(const piece_reader&) = delete;
    piece_reader& operator=(const piece_reader&) = delete;

    // The next piece, ended by a NUL, valid until the next call; nullptr at
    // the end of input. Throws read_failure.
    const char* next();

  private:
    static constexpr std::size_t block = 64 * 1024;

    const char* next_slowly();
    bool fill();
    void restore() {
        buf_[held_at_] = held_;
        held_at_ = block;
    }

    byte_source& source_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool at_eof_ = false;
    bool ended_ = false;  // a Ctrl-Z has been read
    // A piece handed out in place has a NUL written just past it; the byte
    // it covers is kept here until the next call.
    std::size_t held_at_ = block;
    char held_ = '\0';
    // One byte more for the NUL after a piece, and a word more for the scan.
    char buf_[block + 1 + 8] = {};
    char line_[max_piece + 1];  // a piece put together without its carriage returns
};

}  // namespace vemra
