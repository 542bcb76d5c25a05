// Reads a whole source into memory: a MIDI file is read once, whole, before
// any of it is looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "io/byte_stream.hpp"

namespace vemra {

// Bytes in one block of memory that grows in place. From a pipe, whose size
// is not known ahead, a vector that doubles would hold up to twice the input
// at once while it copies; realloc grows a large block by remapping its
// pages instead, so memory stays close to the bytes read.
class byte_block {
  public:
    byte_block() = default;
    ~byte_block();
    byte_block(byte_block&& other) noexcept;
    byte_block& operator=(byte_block&& other) noexcept;
    byte_block(const byte_block&) = delete;
    byte_block& operator=(const byte_block&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }

  private:
    friend byte_block read_whole(byte_source& source);
    void reserve(std::size_t capacity);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Every byte up to the end of input; throws io_failure (reading).
byte_block read_whole(byte_source& source);

}  // namespace vemra
