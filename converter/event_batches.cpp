#include "converter/event_batches.hpp"

namespace vemra {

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
