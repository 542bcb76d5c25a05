/*
 * Hands one scan at a time to a second thread through busy_: start() sets it, run() clears it
 * after scan(), and wait() sleeps until then. In between, the events, counts and failure_ are the
 * thread's, touched without the lock, so each start() needs a wait() before the next.
 */
#include "converter/scan_helper.hpp"

namespace vemra {

scan_helper::scan_helper(const note_places& notes, vector_level level)
    : notes_(notes), level_(level), thread_([this] { run(); }) {}

scan_helper::~scan_helper() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Looked at only between scans, so the join lasts until a scan under way ends.
        stopping_ = true;
    }
    started_.notify_one();
    thread_.join();
}

void scan_helper::start(const char* text, std::size_t size) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        text_ = text;
        size_ = size;
        busy_ = true;
    }
    started_.notify_one();
}

scan_helper::result scan_helper::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    // The exchange empties failure_, so that a later scan that succeeds does not throw this one
    // again.
    if (failure_ != nullptr) std::rethrow_exception(std::exchange(failure_, nullptr));
    return {events_.data(), count_, consumed_};
}

void scan_helper::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        started_.wait(lock, [this] { return stopping_ || busy_; });
        if (stopping_) return;
        lock.unlock();
        try {
            scan();
        } catch (...) {
            failure_ = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        done_.notify_one();
    }
}

// Call after call, with room for the events of the bytes left: a piece is a
// byte at least, so a full run means more room is wanted.
void scan_helper::scan() {
    count_ = 0;
    consumed_ = 0;
    for (;;) {
        // For 8,000 bytes the first call wants 0 + 1,000 + 64 = 1,064 events and resizes to 1,596;
        // resizing keeps the events already read.
        const std::size_t want = count_ + (size_ - consumed_) / 8 + 64;
        if (events_.size() < want) events_.resize(want + want / 2);
        const scan_result scan = scan_events(level_, text_ + consumed_, size_ - consumed_, notes_,
                                             events_.data() + count_, events_.size() - count_);
        count_ += scan.events;
        consumed_ += scan.consumed;
        if (!scan.full) return;
    }
}

}  // namespace vemra
