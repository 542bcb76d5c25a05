#include "midi/threaded_scan.hpp"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "io/worker_thread.hpp"
#include "midi/window_scanner.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::midi {

namespace {

// A window of the second share's onsets, as window_scanner::scan leaves it.
struct onset_window {
    std::uint64_t from = 0;
    std::size_t low = 0, high = 0;
    std::array<std::uint64_t, scan_window_words> words{};  // zero outside [low, high)
};

// The windows handed from the thread that reads the second share to the one
// that counts, in a ring of eight.
class onset_windows {
  public:
    static constexpr std::size_t size = 8;

    // The next window to fill, once one is free; nullptr once the counting
    // thread has stopped.
    onset_window* to_fill() {
        std::unique_lock<std::mutex> lock(mutex_);
        free_.wait(lock, [this] { return stopped_ || filled_ < used_ + size; });
        return stopped_ ? nullptr : &windows_[filled_ % size];
    }
    // The counting thread stops early: to_fill() gives nullptr from now on.
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        free_.notify_one();
    }
    void filled() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++filled_;
        }
        ready_.notify_one();
    }
    // The reading thread has no more windows, or has failed with `failure`.
    void finish(std::exception_ptr failure = nullptr) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
            failure_ = std::move(failure);
        }
        ready_.notify_one();
    }

    // The next window filled, once it is; nullptr once there are no more.
    onset_window* to_use() {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return finished_ || filled_ > used_; });
        return filled_ > used_ ? &windows_[used_ % size] : nullptr;
    }
    // The window from to_use() is used, and its words cleared.
    void used() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++used_;
        }
        free_.notify_one();
    }
    std::exception_ptr failure() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return failure_;
    }

  private:
    std::array<onset_window, size> windows_;
    std::mutex mutex_;
    std::condition_variable free_;   // a window is used
    std::condition_variable ready_;  // a window is filled, or the reading is done
    std::size_t filled_ = 0;
    std::size_t used_ = 0;
    bool finished_ = false;
    bool stopped_ = false;
    std::exception_ptr failure_;
};

}  // namespace

std::optional<song_facts> scan_song_in_two(std::span<const std::uint8_t> file,
                                           const smf_layout& layout,
                                           std::span<const std::size_t> tracks,
                                           const note_choice& choice, const tick_scale& scale,
                                           std::uint32_t spacing_division, bool texts,
                                           kept_notes* kept) {
    if (tracks.size() < 2) return std::nullopt;
    // The calling thread counts the onsets of both shares, which takes about
    // as long as reading half the tracks: so its share is about a quarter
    // of the tracks' bytes.
    const std::size_t split = split_by_bytes(layout, tracks, 4);

    song_facts facts(spacing_division);
    window_scanner first(file, layout, tracks, 0, split, choice, scale, texts, kept);
    window_scanner second(file, layout, tracks, split, tracks.size(), choice, scale, texts, kept);
    std::unique_ptr<onset_windows> ring;
    worker_thread reading;
    try {
        ring = std::make_unique<onset_windows>();
        reading = worker_thread([&second, &ring = *ring] {
            try {
                std::uint64_t from = 0;
                while (second.next_window(from)) {
                    onset_window* const w = ring.to_fill();
                    if (w == nullptr) break;
                    w->from = from;
                    w->low = w->words.size();
                    w->high = 0;
                    second.scan(from, w->words, w->low, w->high);
                    ring.filled();
                }
                ring.finish();
            } catch (...) {
                ring.finish(std::current_exception());
            }
        });
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::system_error&) {
        return std::nullopt;
    }

    // The windows of both shares in order: where both have one, the second
    // share's onsets join the first's.
    std::array<std::uint64_t, scan_window_words> onsets{};
    std::uint64_t mine_from = 0;
    try {
        bool mine = first.next_window(mine_from);
        onset_window* theirs = ring->to_use();
        while (mine || theirs != nullptr) {
            const std::uint64_t from = std::min(mine ? mine_from : UINT64_MAX,
                                                theirs != nullptr ? theirs->from : UINT64_MAX);
            std::size_t low = onsets.size(), high = 0;
            if (mine && mine_from == from) first.scan(from, onsets, low, high);
            if (theirs != nullptr && theirs->from == from) {
                for (std::size_t w = theirs->low; w < theirs->high; ++w) {
                    onsets[w] |= theirs->words[w];
                    theirs->words[w] = 0;
                }
                low = std::min(low, theirs->low);
                high = std::max(high, theirs->high);
                ring->used();
                theirs = ring->to_use();
            }
            if (low < high)
                facts.spacing.add_marked(from + 64 * low,
                                         std::span<std::uint64_t>(onsets).subspan(low, high - low));
            if (mine && mine_from == from) mine = first.next_window(mine_from);
        }
    } catch (...) {
        ring->stop();
        reading.join();
        throw;
    }
    reading.join();
    if (const std::exception_ptr failure = ring->failure()) std::rethrow_exception(failure);
    const window_scanner* const scanners[] = {&first, &second};
    add_scanned(facts, scanners);
    return facts;
}

}  // namespace vemra::midi
