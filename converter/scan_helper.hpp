// A second scanner, in a thread of its own, for the latter part of a large
// buffer of input while the reading thread reads the part before it: on a
// large input the scanner is the longest of the threads' jobs, and its runs
// over two parts of one buffer need nothing of each other.
//
// The part it is given starts at the start of a line (after a line feed),
// so its pieces are those the reader would give there. It reads them as
// scan_events does, call after call, until scan_events stops short of the
// end (at the first piece that is not plain, or near the end of the part):
// the reading thread goes on from there.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "converter/event_scan.hpp"
#include "io/worker_thread.hpp"
#include "staff/note_places.hpp"
#include "text/vector_level.hpp"

namespace vemra {

class scan_helper {
  public:
    // Throws std::system_error if no thread is to be had.
    scan_helper(const note_places& notes, vector_level level);
    scan_helper(const scan_helper&) = delete;
    scan_helper& operator=(const scan_helper&) = delete;
    ~scan_helper();

    // Starts on the `size` bytes at `text`, with 64 more after them that can
    // be read; they stay unchanged until wait().
    void start(const char* text, std::size_t size);

    struct result {
        const event* events;  // valid until the next start()
        std::size_t count;
        std::size_t consumed;  // bytes of whole pieces read
    };
    // What the scan of the part from start() gave, once it is done. Throws
    // what it failed with (a lack of memory).
    result wait();

  private:
    void run();
    void scan();

    const note_places& notes_;
    const vector_level level_;
    std::vector<event> events_;
    std::size_t count_ = 0;
    std::size_t consumed_ = 0;
    std::exception_ptr failure_;
    const char* text_ = nullptr;
    std::size_t size_ = 0;
    std::mutex mutex_;
    std::condition_variable started_;
    std::condition_variable done_;
    bool busy_ = false;
    bool stopping_ = false;
    worker_thread thread_;  // last: started once the rest is made
};

}  // namespace vemra
