// A source read ahead of its reader, by a thread of its own, into a few
// buffers in turn.
//
// Why: reading a regular file is the kernel copying its bytes from the page
// cache, which on a large input is a good part of a run. With the reads in
// a thread of their own, that copy runs beside the work on the bytes read
// before it, not between its steps. The bytes are read in place, with no
// copy from one buffer to another: the reader takes each buffer in turn and
// gives it back when done with it.
//
// Only for a source whose reads never wait on anyone (a regular file): a
// reader that stops early joins the thread, which must then come back from
// its read.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "io/byte_stream.hpp"
#include "io/worker_thread.hpp"

namespace vemra {

class read_ahead {
  public:
    static constexpr std::size_t lead = 128;  // bytes free before a chunk's data
    static constexpr std::size_t slack = 64;  // bytes that can be read after it
    // Bytes asked for in one read: a chunk with its lead and slack is a
    // megabyte, so that the chunks fill two huge pages.
    static constexpr std::size_t chunk_size = (1 << 20) - lead - slack;
    static constexpr std::size_t chunks = 4;

    // What one read gave: `size` bytes at `data`, 0 at the end of input, or
    // a negated errno value. The `lead` bytes before `data` are the
    // reader's to write, and the `slack` bytes after the data can be read.
    struct chunk {
        char* data;
        long size;
    };

    // Throws std::bad_alloc where there is no memory for the buffers, and
    // std::system_error where there is no thread.
    explicit read_ahead(byte_source& source);
    read_ahead(const read_ahead&) = delete;
    read_ahead& operator=(const read_ahead&) = delete;
    ~read_ahead();

    // The next read's chunk, in the order of the reads, once it is there.
    // The chunk given before it stays valid until the next call; those
    // before that are given back, and their bytes read over. After an end
    // of input or a failure, the same result again.
    chunk next();

  private:
    void run();

    byte_source& source_;
    struct free_block {
        void operator()(char* block) const { std::free(block); }
    };
    std::unique_ptr<char, free_block> memory_;
    long sizes_[chunks] = {};
    std::mutex mutex_;
    std::condition_variable filled_;  // a chunk is read, or the thread is done
    std::condition_variable freed_;   // a chunk is given back, or the reader is done
    std::size_t read_count_ = 0;      // chunks read so far
    std::size_t taken_count_ = 0;     // chunks the reader has taken so far
    std::size_t given_back_ = 0;      // chunks the reader is done with, from the first
    bool stopping_ = false;           // the reader is done
    worker_thread thread_;            // last: started once the rest is made
};

}  // namespace vemra
