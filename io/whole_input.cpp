#include "io/whole_input.hpp"

#include <cstdlib>
#include <new>
#include <utility>

#include "io/os_calls.hpp"

namespace vemra {

namespace {

// A file this large is read into a block laid out for huge pages.
constexpr std::size_t large = std::size_t{1} << 20;

}  // namespace

byte_block::~byte_block() {
    std::free(data_);
}

byte_block::byte_block(byte_block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

byte_block& byte_block::operator=(byte_block&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void byte_block::reserve(std::size_t capacity) {
    if (data_ == nullptr && capacity >= large) {
        data_ = static_cast<std::uint8_t*>(os::allocate_large(capacity));
        if (data_ == nullptr) throw std::bad_alloc();
        capacity_ = capacity;
        return;
    }
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(grown);
    capacity_ = capacity;
}

byte_block read_whole(byte_source& source) {
    byte_block block;
    // A regular file is read in one go (one byte spare to see its end); a
    // pipe into a block that doubles.
    const std::size_t hint = source.size_hint();
    block.reserve(hint > 0 ? hint + 1 : std::size_t{1} << 16);
    for (;;) {
        if (block.size_ == block.capacity_) block.reserve(block.capacity_ * 2);
        const long got = source.read(reinterpret_cast<char*>(block.data_ + block.size_),
                                     block.capacity_ - block.size_);
        if (got < 0) throw io_failure{io_failure::reading, static_cast<int>(-got)};
        if (got == 0) break;
        block.size_ += static_cast<std::size_t>(got);
    }
    return block;
}

}  // namespace vemra
