// Windows of notes handed from the threads that decode the tracks to the
// threads that draw their lines, in batches that go round a small ring. The
// decoding thread fills a free batch with the windows of several thousand
// notes; where the tracks are split in two, the thread of the second half
// adds its notes to them; then the first free drawing thread takes the
// batch, sorts each window and writes its lines, and in its turn (the
// batches in the order they were filled) sends the lines out and gives the
// batch back.
//
// The records, the lines and the drawing threads' sorting rooms all lie in
// one block, laid out where it can be in huge pages: fresh memory costs a
// page fault a page, and this way a run touches next to none. Where a batch
// outgrows its room, the rest goes to memory of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/note_windows.hpp"
#include "midi/split_walk.hpp"

namespace vemra::midi {

struct window_batch {
    enum state_type { more, last, failed };

    std::uint32_t* room;     // room for room_size() records
    std::uint32_t* records;  // the windows' records: in `room`, or in `outgrown`
    std::vector<std::uint32_t> outgrown;
    std::vector<piled_window> windows;
    // Where the tracks are split in two (midi/split_walk.hpp), the leading
    // half's windows first, likewise.
    std::uint32_t* lead_room;
    std::uint32_t* lead_records;
    std::vector<std::uint32_t> lead_outgrown;
    std::vector<lead_window> lead_windows;
    state_type state = more;
    std::exception_ptr failure;  // what stopped the decoding, if it failed

    // The lines, where there are several drawing threads: `lines_size` of
    // them in `lines` (room for lines_room()), then more_lines.
    char* lines;
    std::size_t lines_size = 0;
    std::string more_lines;
};

class window_relay {
  public:
    static constexpr std::size_t size = 6;

    // Room for batches of `batch_notes` records and a window more, and for
    // the sorting of `drawing` threads; with two or more, room for the
    // lines. Where `following`, a following walk's thread takes each batch
    // before the drawing threads do, and each batch has room for the
    // leading walk's records too. Throws std::bad_alloc.
    window_relay(std::size_t batch_notes, unsigned drawing, bool following);
    window_relay(const window_relay&) = delete;
    window_relay& operator=(const window_relay&) = delete;

    std::size_t room_size() const { return room_size_; }
    std::size_t lines_room() const { return lines_room_; }
    // The sorting room of drawing thread `i`: room_size() records.
    std::uint32_t* sorting_room(unsigned i) const;

    // A batch to fill, once one is free; nullptr once stopped.
    window_batch* to_fill();
    void filled();

    // The next filled batch, for the following walk; nullptr once stopped.
    window_batch* to_follow();
    void followed();

    // The next filled (and where there is a following walk, followed)
    // batch that no drawing thread has taken, and its place in the order;
    // nullptr once stopped.
    window_batch* to_draw(std::size_t& turn);
    // Waits for the batch of `turn` to be the next to send: false once
    // stopped.
    bool wait_turn(std::size_t turn);
    // The batch of the turn is sent: it may be filled again.
    void sent();

    // The run is over, at the end or early: every wait ends, and every take
    // gives nullptr from now on. The first failure given is kept.
    void stop(std::exception_ptr failure = nullptr);
    std::exception_ptr failure();

  private:
    struct free_block {
        void operator()(std::uint32_t* block) const { std::free(block); }
    };

    std::size_t room_size_;
    std::size_t lines_room_;
    unsigned drawing_;
    bool following_;
    std::unique_ptr<std::uint32_t, free_block> block_;
    window_batch batches_[size];
    std::mutex mutex_;
    std::condition_variable free_;    // a batch is sent, or the run stopped
    std::condition_variable filled_;  // a batch is filled, or the run stopped
    std::condition_variable ready_;   // a batch is ready to draw, or the run stopped
    std::condition_variable turn_;    // a batch is sent, or the run stopped
    std::size_t filled_count_ = 0;    // batches filled so far
    std::size_t followed_count_ = 0;  // batches followed so far
    std::size_t taken_count_ = 0;     // batches taken to draw so far
    std::size_t sent_count_ = 0;      // batches sent so far
    bool stopped_ = false;
    std::exception_ptr failure_;
};

}  // namespace vemra::midi
