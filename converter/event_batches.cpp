#include "converter/event_batches.hpp"

#include <new>

#include "io/os_calls.hpp"

namespace vemra {

namespace {

event* all_events() {
    std::size_t size = event_batches::size * event_batch::capacity * sizeof(event);
    auto* const block = static_cast<event*>(os::allocate_large(size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

event_batches::event_batches() : events_(all_events()) {
    for (std::size_t i = 0; i < size; ++i)
        batches_[i].events = events_.get() + i * event_batch::capacity;
}

event_batch* event_batches::to_fill() {
    std::unique_lock<std::mutex> lock(mutex_);
    free_.wait(lock, [this] { return stopped_ || taken_count_ < drawn_count_ + size; });
    if (stopped_) return nullptr;
    return &batches_[taken_count_++ % size];
}

void event_batches::filled() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++filled_count_;
    }
    ready_.notify_one();
}

event_batch& event_batches::to_draw() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return filled_count_ > drawn_count_; });
    return batches_[drawn_count_ % size];
}

void event_batches::drawn() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++drawn_count_;
    }
    free_.notify_one();
}

void event_batches::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    free_.notify_one();
}

}  // namespace vemra
