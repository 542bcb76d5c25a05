// The two ends the core talks to: a source of input bytes and a sink for
// output bytes. main() gives file descriptors; tests give memory.
#pragma once

#include <cstddef>

namespace vemra {

class byte_source {
  public:
    virtual ~byte_source() = default;
    // Reads up to `capacity` bytes. Returns the count, 0 at end of input, or
    // a negated errno value when reading failed.
    virtual long read(char* buffer, std::size_t capacity) = 0;
};

class byte_sink {
  public:
    virtual ~byte_sink() = default;
    // Writes all `size` bytes. Returns 0, or the errno value of the failure.
    virtual int write(const char* data, std::size_t size) = 0;
};

// Thrown when the output cannot be written; carries the errno value.
struct write_failure {
    int error;
};

// Thrown when the input cannot be read; carries the errno value.
struct read_failure {
    int error;
};

}  // namespace vemra
