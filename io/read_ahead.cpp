#include "io/read_ahead.hpp"

#include <cstring>
#include <new>

#include "io/os_calls.hpp"

namespace vemra {

namespace {

constexpr std::size_t stride = read_ahead::lead + read_ahead::chunk_size + read_ahead::slack;
static_assert(stride == 1 << 20);

// The buffers, laid out where they can be in huge pages: fresh memory costs
// a page fault a page, and in small pages these four megabytes take about
// as long to fault in as to read. They are not cleared: the first write to
// each page is then the thread's read, not the reader's clearing. Only the
// bytes after each chunk's data, which a scan may read, are cleared, after
// each read.
char* buffers() {
    std::size_t size = read_ahead::chunks * stride;
    auto* const block = static_cast<char*>(os::allocate_large(size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

read_ahead::read_ahead(byte_source& source)
    : source_(source), memory_(buffers()), thread_([this] { run(); }) {}

read_ahead::~read_ahead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    freed_.notify_one();
    thread_.join();
}

read_ahead::chunk read_ahead::next() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The chunks taken before the last one are given back: their slots may
    // be read into again. The last one stays the reader's until the next
    // call, so that it can move its last bytes in front of the new chunk.
    if (taken_count_ > 0) given_back_ = taken_count_ - 1;
    freed_.notify_one();
    filled_.wait(lock, [this] { return read_count_ > taken_count_; });
    const std::size_t slot = taken_count_ % chunks;
    const long size = sizes_[slot];
    // An end or a failure stays where it is, to be given again.
    if (size > 0) ++taken_count_;
    return {memory_.get() + slot * stride + lead, size};
}

void read_ahead::run() {
    for (;;) {
        std::size_t slot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            freed_.wait(lock, [this] { return stopping_ || read_count_ < given_back_ + chunks; });
            if (stopping_) return;
            slot = read_count_ % chunks;
        }
        // The slot is this thread's until the chunk is counted as read.
        char* const data = memory_.get() + slot * stride + lead;
        const long size = source_.read(data, chunk_size);
        std::memset(data + (size > 0 ? size : 0), 0, slack);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            sizes_[slot] = size;
            ++read_count_;
        }
        filled_.notify_one();
        if (size <= 0) return;
    }
}

}  // namespace vemra
