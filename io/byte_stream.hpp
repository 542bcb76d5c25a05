// The two ends every program talks to: a source of input bytes and a sink
// for output bytes. The programs give file descriptors; tests give memory.
//
// How failures travel, in both programs: a source or sink reports a failed
// read or write by its return value, and the layer above it (the output
// buffer, the readers) turns that into a thrown io_failure. A failure that
// ends a run is thrown as a small struct naming it and caught in one place,
// the program's run(), which writes the message and returns the exit
// status. Damage that lets reading go on is kept as data, not thrown.
#pragma once

#include <cstddef>

namespace vemra {

class byte_source {
  public:
    virtual ~byte_source() = default;
    // Reads up to `capacity` bytes. Returns the count, 0 at end of input, or
    // a negated errno value when reading failed.
    virtual long read(char* buffer, std::size_t capacity) = 0;
    // The number of bytes left, where the source knows it (a regular file);
    // else 0. Only a hint for the size of a buffer.
    virtual std::size_t size_hint() const { return 0; }
};

class byte_sink {
  public:
    virtual ~byte_sink() = default;
    // Writes all `size` bytes. Returns 0, or the errno value of the failure.
    virtual int write(const char* data, std::size_t size) = 0;
};

// Reading or writing failed; carries the errno value.
struct io_failure {
    enum direction_type { reading, writing };
    direction_type direction;
    int error;
};

}  // namespace vemra
