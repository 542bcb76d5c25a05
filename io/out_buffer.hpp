// The output buffer: lines are built in place in one large block, which goes
// to the sink only when it is full and at the end of the run.
#pragma once

#include <cstddef>
#include <cstring>

#include "io/byte_stream.hpp"

namespace vemra {

class out_buffer {
  public:
    static constexpr std::size_t capacity = 128 * 1024;

    explicit out_buffer(byte_sink& sink) : sink_(sink) {}
    out_buffer(const out_buffer&) = delete;
    out_buffer& operator=(const out_buffer&) = delete;

    // Room for `size` bytes (at most `capacity`) at the returned position;
    // `commit` then takes the bytes written there.
    char* reserve(std::size_t size) {
        if (capacity - used_ < size) flush();
        return data_ + used_;
    }
    void commit(std::size_t size) { used_ += size; }

    void put(const char* text, std::size_t size) {
        while (size > 0) {
            if (used_ == capacity) flush();
            const std::size_t n = size < capacity - used_ ? size : capacity - used_;
            std::memcpy(data_ + used_, text, n);
            used_ += n;
            text += n;
            size -= n;
        }
    }

    // Puts a large block: what is buffered goes first, then the block
    // straight to the sink, not copied. Throws io_failure.
    void send(const char* text, std::size_t size) {
        flush();
        if (size == 0) return;
        if (const int error = sink_.write(text, size); error != 0)
            throw io_failure{io_failure::writing, error};
    }

    // Hands everything buffered to the sink; throws io_failure.
    void flush() {
        const std::size_t n = used_;
        used_ = 0;
        if (n == 0) return;
        if (const int error = sink_.write(data_, n); error != 0)
            throw io_failure{io_failure::writing, error};
    }

  private:
    byte_sink& sink_;
    std::size_t used_ = 0;
    char data_[capacity];
};

}  // namespace vemra
