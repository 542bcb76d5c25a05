/*
 * Runs the ring on four counts that only grow; a batch's index is its count modulo `size`. Each
 * stage waits until the stage before it is ahead, works on its batch with the mutex released, then
 * raises its count to hand the batch on. to_fill and to_follow raise nothing, so filled or
 * followed must come before the next such call. A drawing thread calls to_draw, wait_turn, then
 * sent.
 */
#include "midi/window_relay.hpp"

#include <new>

#include "io/os_calls.hpp"

namespace vemra::midi {

namespace {

// Most lines take 8 to 12 bytes.
constexpr std::size_t line_bytes = 12;

}  // namespace

window_relay::window_relay(std::size_t batch_notes, unsigned drawing, bool following)
    : room_size_(batch_notes + 2 * most_notes),
      lines_room_(drawing > 1 ? line_bytes * (batch_notes + most_notes) : 0),
      drawing_(drawing),
      following_(following) {
    // The rooms of records first, then the lines: each part's size is a
    // multiple of four bytes.
    const std::size_t rooms = (following ? 2 : 1) * size + drawing;
    // Following with 2 drawing threads gives 14 rooms: 0 to 5 for the batches' records, 6 and 7
    // for sorting, 8 to 13 for the leading records.
    std::size_t bytes = rooms * room_size_ * sizeof(std::uint32_t) + size * lines_room_;
    block_.reset(static_cast<std::uint32_t*>(os::allocate_large(bytes)));
    if (!block_) throw std::bad_alloc();
    char* const lines = reinterpret_cast<char*>(block_.get() + rooms * room_size_);
    for (std::size_t i = 0; i < size; ++i) {
        window_batch& batch = batches_[i];
        batch.room = batch.records = block_.get() + i * room_size_;
        batch.lead_room = batch.lead_records =
            following ? block_.get() + (size + drawing + i) * room_size_ : nullptr;
        batch.lines = lines + i * lines_room_;
        // Made here, not in the threads that fill them (batch_drawer says why).
        batch.windows.reserve(1024);
        batch.lead_windows.reserve(1024);
    }
}

std::uint32_t* window_relay::sorting_room(unsigned i) const {
    return block_.get() + (size + i) * room_size_;
}

window_batch* window_relay::to_fill() {
    std::unique_lock<std::mutex> lock(mutex_);
    // With 6 filled and none sent this waits; the first send frees batch 0, which is 6 % 6.
    free_.wait(lock, [this] { return stopped_ || filled_count_ < sent_count_ + size; });
    if (stopped_) return nullptr;
    return &batches_[filled_count_ % size];
}

void window_relay::filled() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++filled_count_;
    }
    if (following_) {
        filled_.notify_one();
    } else {
        ready_.notify_one();
    }
}

window_batch* window_relay::to_follow() {
    std::unique_lock<std::mutex> lock(mutex_);
    filled_.wait(lock, [this] { return stopped_ || followed_count_ < filled_count_; });
    if (stopped_) return nullptr;
    return &batches_[followed_count_ % size];
}

void window_relay::followed() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++followed_count_;
    }
    ready_.notify_one();
}

window_batch* window_relay::to_draw(std::size_t& turn) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] {
        return stopped_ || taken_count_ < (following_ ? followed_count_ : filled_count_);
    });
    // Batches not yet taken are dropped here, so at a normal end stop must come after the last
    // sent.
    if (stopped_) return nullptr;
    // Raised under the lock, so two drawing threads cannot get the same turn.
    turn = taken_count_++;
    return &batches_[turn % size];
}

bool window_relay::wait_turn(std::size_t turn) {
    std::unique_lock<std::mutex> lock(mutex_);
    turn_.wait(lock, [&] { return stopped_ || sent_count_ == turn; });
    return !stopped_;
}

void window_relay::sent() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++sent_count_;
    }
    free_.notify_one();
    // Just one waiting thread has the next turn, and notify_one might wake another, which would
    // only sleep again.
    if (drawing_ > 1) turn_.notify_all();
}

void window_relay::stop(std::exception_ptr failure) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        // A null failure leaves the place open for a real one from a later stop.
        if (!failure_) failure_ = std::move(failure);
    }
    free_.notify_all();
    filled_.notify_all();
    ready_.notify_all();
    turn_.notify_all();
}

std::exception_ptr window_relay::failure() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

}  // namespace vemra::midi
