// Batches handed from one thread that fills them to one that takes them,
// round a small ring: the filling side fills a free batch and hands it on;
// the taking side takes the batches in that order and gives each back once
// done with it. The taking side stops the ring, at the end or early, and
// the filling side then gets no more batches.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace vemra {

template <typename Batch, std::size_t Size>
class batch_ring {
  public:
    static constexpr std::size_t size = Size;

    batch_ring() = default;
    batch_ring(const batch_ring&) = delete;
    batch_ring& operator=(const batch_ring&) = delete;

    // The batches, to set up before either side starts.
    Batch& operator[](std::size_t i) { return batches_[i]; }

    // A batch to fill, once one is free; nullptr once stopped.
    Batch* to_fill() {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [this] { return stopped_ || filled_count_ < taken_count_ + Size; });
        if (stopped_) return nullptr;
        return &batches_[filled_count_ % Size];
    }
    // The batch from to_fill() is filled: the taking side may have it.
    void filled() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++filled_count_;
        }
        ready_.notify_one();
    }

    // The next filled batch, in the order they were filled, once it is.
    Batch& to_take() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return filled_count_ > taken_count_; });
        return batches_[taken_count_ % Size];
    }
    // The batch from to_take() is done with: it may be filled again.
    void taken() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++taken_count_;
        }
        free_.notify_one();
    }

    // The taking side is done: to_fill() gives nullptr from now on.
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        free_.notify_one();
    }

  private:
    Batch batches_[Size];
    std::mutex mutex_;
    std::condition_variable free_;   // a batch is taken, or the ring stopped
    std::condition_variable ready_;  // a batch is filled
    std::size_t filled_count_ = 0;   // batches filled so far
    std::size_t taken_count_ = 0;    // batches taken so far
    bool stopped_ = false;
};

}  // namespace vemra
