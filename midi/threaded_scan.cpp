#include "midi/threaded_scan.hpp"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "io/batch_ring.hpp"
#include "io/os_calls.hpp"
#include "midi/windowed_scan.hpp"

namespace vemra::midi {

namespace {

// The onsets of a few windows, one after another.
struct onset_batch {
    struct window {
        std::uint64_t from;  // the tick of the first word's bit 0
        std::size_t first;   // where its words begin
        std::size_t size;
    };
    enum state_type { more, last, failed };

    std::uint64_t* words;  // room for `room` words
    std::vector<window> windows;
    state_type state = more;
    std::exception_ptr failure;
};

using onset_ring = batch_ring<onset_batch, 4>;

// Each batch's room: many windows of onsets, 8 KiB at the most each.
constexpr std::size_t room = 16 * window_scanner::window_ticks / 64;

void read_all(window_scanner& scanner, onset_ring& ring) {
    std::uint64_t from = 0;
    std::span<std::uint64_t> words;
    bool held = false;  // a window read that the last batch had no room for
    for (;;) {
        onset_batch* const batch = ring.to_fill();
        if (batch == nullptr) return;
        batch->windows.clear();
        batch->state = onset_batch::last;
        std::size_t used = 0;
        try {
            while (held || scanner.next(from, words)) {
                held = false;
                if (room - used < words.size()) {
                    held = true;
                    batch->state = onset_batch::more;
                    break;
                }
                std::copy(words.begin(), words.end(), batch->words + used);
                std::fill(words.begin(), words.end(), 0);
                batch->windows.push_back({from, used, words.size()});
                used += words.size();
            }
        } catch (...) {
            batch->state = onset_batch::failed;
            batch->failure = std::current_exception();
        }
        const onset_batch::state_type state = batch->state;
        ring.filled();
        if (state != onset_batch::more) return;
    }
}

struct free_words {
    void operator()(std::uint64_t* words) const { std::free(words); }
};

}  // namespace

std::optional<song_facts> scan_song_in_threads(std::span<const std::uint8_t> file,
                                               const smf_layout& layout,
                                               std::span<const std::size_t> tracks,
                                               const note_choice& choice, const tick_scale& scale,
                                               std::uint32_t spacing_division, bool texts) {
    // The batches' words in one block, laid out where it can be in huge
    // pages (fresh memory costs a page fault a page).
    std::size_t bytes = onset_ring::size * room * sizeof(std::uint64_t);
    const std::unique_ptr<std::uint64_t, free_words> block(
        static_cast<std::uint64_t*>(os::allocate_large(bytes)));
    if (!block) return std::nullopt;
    onset_ring ring;
    for (std::size_t i = 0; i < onset_ring::size; ++i) ring[i].words = block.get() + i * room;

    song_facts facts(spacing_division);
    window_scanner scanner(file, layout, tracks, choice, scale, texts);
    std::thread reading;
    try {
        reading = std::thread([&] { read_all(scanner, ring); });
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // The reading thread is stopped and joined however this ends.
    struct joined {
        onset_ring& ring;
        std::thread& reading;
        ~joined() {
            ring.stop();
            reading.join();
        }
    };
    std::exception_ptr failure;
    {
        const joined guard{ring, reading};
        for (;;) {
            onset_batch& batch = ring.to_take();
            for (const onset_batch::window& w : batch.windows)
                facts.spacing.add_marked(w.from, std::span(batch.words + w.first, w.size));
            const onset_batch::state_type state = batch.state;
            failure = batch.failure;
            ring.taken();
            if (state != onset_batch::more) break;
        }
    }
    if (failure) std::rethrow_exception(failure);
    scanner.finish(facts);
    return facts;
}

}  // namespace vemra::midi
