// Events handed from the thread that reads them to the thread that draws
// them, in batches that go round a small ring: the reading thread fills a
// free batch and hands it on; the drawing thread takes the batches in that
// order and gives each back once drawn.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>

#include "converter/event_scan.hpp"

namespace vemra {

struct event_batch {
    static constexpr std::size_t capacity = 32768;
    enum state_type { more, last, failed };

    event* events;  // room for `capacity`
    std::size_t count = 0;
    state_type state = more;
    std::exception_ptr failure;  // what stopped the reading, if it failed
};

class event_batches {
  public:
    static constexpr std::size_t size = 4;

    // Throws std::bad_alloc where there is no memory for the events.
    event_batches();
    event_batches(const event_batches&) = delete;
    event_batches& operator=(const event_batches&) = delete;

    // A batch to fill, once one is free; nullptr once the drawing side has
    // stopped.
    event_batch* to_fill();
    // The batch from to_fill() is filled: the drawing side may take it.
    void filled();

    // The next filled batch, in the order they were filled, once it is.
    event_batch& to_draw();
    // The batch from to_draw() is drawn: it may be filled again.
    void drawn();

    // The drawing side is done, at the end or early: to_fill() gives
    // nullptr from now on.
    void stop();

  private:
    struct free_block {
        void operator()(event* block) const { std::free(block); }
    };
    // The events of all batches, a megabyte laid out where it can be in
    // huge pages (fresh memory costs a page fault a page).
    std::unique_ptr<event, free_block> events_;
    event_batch batches_[size];
    std::mutex mutex_;
    std::condition_variable free_;   // a batch is drawn, or the drawing side stopped
    std::condition_variable ready_;  // a batch is filled
    std::size_t filled_count_ = 0;   // batches filled so far
    std::size_t drawn_count_ = 0;    // batches drawn so far
    std::size_t taken_count_ = 0;    // batches handed out to fill so far
    bool stopped_ = false;
};

}  // namespace vemra
