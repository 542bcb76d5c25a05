#include "midi/threaded_event_lines.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "io/worker_thread.hpp"
#include "midi/event_line_writer.hpp"
#include "midi/note_windows.hpp"
#include "midi/window_relay.hpp"

namespace vemra::midi {

namespace {

// More drawing threads than this wait on the decoding one.
constexpr unsigned most_drawing = 3;

// Takes the pile of `notes` into `records`, where it outgrew its room.
void take_pile(window_notes& notes, std::uint32_t* room, std::uint32_t*& records,
               std::vector<std::uint32_t>& outgrown) {
    records = room;
    if (notes.outgrown()) {
        notes.swap_own(outgrown);
        records = outgrown.data();
    }
}

// The windows of all the tracks, in one walk.
class whole_decoding {
  public:
    whole_decoding(window_walk& walk, std::size_t batch_notes)
        : walk_(walk), batch_notes_(batch_notes) {}

    // Fills `batch` with the next windows, up to about batch_notes notes;
    // false after the last.
    bool fill(window_batch& batch, std::size_t room_size) {
        notes_.pile_into(batch.room, room_size);
        bool more = false;
        while (walk_.next(notes_)) {
            batch.windows.push_back({notes_.first(), notes_.size(), notes_.start(), notes_.span()});
            if (notes_.piled() >= batch_notes_) {
                more = true;
                break;
            }
        }
        take_pile(notes_, batch.room, batch.records, batch.outgrown);
        return more;
    }

  private:
    window_walk& walk_;
    std::size_t batch_notes_;
    window_notes notes_{true};
};

// The leading half's windows.
class lead_decoding {
  public:
    lead_decoding(window_walk& walk, std::uint64_t from, std::size_t batch_notes)
        : walk_(walk, from), batch_notes_(batch_notes) {}

    bool fill(window_batch& batch, std::size_t room_size) {
        notes_.pile_into(batch.lead_room, room_size);
        batch.lead_windows.clear();
        // About as many notes of the other half go with these.
        const bool more = walk_.next(notes_, batch.lead_windows, batch_notes_ / 2);
        take_pile(notes_, batch.lead_room, batch.lead_records, batch.lead_outgrown);
        return more;
    }

  private:
    leading_walk walk_;
    std::size_t batch_notes_;
    window_notes notes_{true};
};

// Runs `work()`; a failure (no memory) fails `batch`, which carries it to
// the thread that sends, in its turn.
template <typename Work>
void or_fail(window_batch& batch, Work&& work) {
    try {
        work();
    } catch (...) {
        batch.state = window_batch::failed;
        batch.failure = std::current_exception();
    }
}

// Fills the batches from `decoding` until the last.
template <typename Decoding>
void decode_all(window_relay& relay, Decoding& decoding) {
    while (window_batch* const batch = relay.to_fill()) {
        batch->windows.clear();
        batch->failure = nullptr;
        or_fail(*batch, [&] {
            batch->state =
                decoding.fill(*batch, relay.room_size()) ? window_batch::more : window_batch::last;
        });
        const window_batch::state_type state = batch->state;
        relay.filled();
        if (state != window_batch::more) return;
    }
}

// The following half: adds its notes to each batch's leading windows.
void follow_all(window_relay& relay, window_walk& walk) {
    following_walk following(walk);
    window_notes notes(true);
    while (window_batch* const batch = relay.to_follow()) {
        if (batch->state != window_batch::failed) {
            or_fail(*batch, [&] {
                notes.pile_into(batch->room, relay.room_size());
                following.follow(batch->lead_windows, batch->lead_records, notes, batch->windows);
                take_pile(notes, batch->room, batch->records, batch->outgrown);
            });
        }
        const window_batch::state_type state = batch->state;
        relay.followed();
        if (state != window_batch::more) return;
    }
}

// Where a drawing thread writes a batch's lines: in the batch's room, and
// past it in memory of its own.
class lines_sink final : public byte_sink {
  public:
    explicit lines_sink(std::size_t room) : room_(room) {}
    int write(const char* data, std::size_t size) override {
        const std::size_t n = std::min(size, room_ - batch->lines_size);
        std::memcpy(batch->lines + batch->lines_size, data, n);
        batch->lines_size += n;
        if (n < size) batch->more_lines.append(data + n, size - n);
        return 0;
    }
    window_batch* batch = nullptr;

  private:
    std::size_t room_;
};

// Sorts the windows of batches and writes their lines: into `direct`, or
// where there is none, into the batch.
class batch_drawer {
  public:
    batch_drawer(std::uint32_t* sorting_room, std::size_t room_size, std::size_t lines_room,
                 out_buffer* direct)
        : sorting_room_(sorting_room),
          room_size_(room_size),
          sink_(lines_room),
          own_out_(direct == nullptr ? std::make_unique<out_buffer>(sink_) : nullptr),
          writer_(direct != nullptr ? *direct : *own_out_) {
        sort_.reserve(room_size);
    }
    batch_drawer(const batch_drawer&) = delete;
    batch_drawer& operator=(const batch_drawer&) = delete;

    // Throws std::bad_alloc, and io_failure where the lines go out direct.
    void draw(window_batch& batch, line_counts& counts) {
        const std::size_t size =
            batch.windows.empty() ? 0 : batch.windows.back().first + batch.windows.back().size;
        std::uint32_t* other = sorting_room_;
        if (size > room_size_) {
            if (more_room_.size() < size) more_room_.resize(size);
            other = more_room_.data();
        }
        batch.lines_size = 0;
        batch.more_lines.clear();
        sink_.batch = &batch;
        for (const piled_window& w : batch.windows) {
            const std::uint32_t* const sorted =
                sort_.arrange(batch.records + w.first, other + w.first, w.size, w.span);
            write_window(writer_, counts, {sorted, w.size, w.start, w.start + w.span > last_tick});
        }
        if (own_out_) own_out_->flush();
    }

  private:
    std::uint32_t* sorting_room_;
    std::size_t room_size_;
    std::vector<std::uint32_t> more_room_;  // where a batch outgrows the sorting room
    window_sort sort_;
    lines_sink sink_;
    std::unique_ptr<out_buffer> own_out_;
    event_line_writer writer_;
};

// One drawing thread, with `drawer`: draws the batches it takes and, in their turn, sends
// them to `out`; once the last is sent, or at a failure, stops the relay.
// The lines go into `out` direct where this is the only drawing thread.
void draw_all(window_relay& relay, batch_drawer& drawer, bool only, out_buffer& out,
              line_counts& counts) {
    try {
        std::size_t turn = 0;
        while (window_batch* const batch = relay.to_draw(turn)) {
            if (batch->state == window_batch::failed) {
                if (relay.wait_turn(turn)) relay.stop(batch->failure);
                return;
            }
            if (only) {
                drawer.draw(*batch, counts);
            } else {
                line_counts batch_counts;
                drawer.draw(*batch, batch_counts);
                if (!relay.wait_turn(turn)) return;
                out.send(batch->lines, batch->lines_size);
                out.send(batch->more_lines.data(), batch->more_lines.size());
                counts.moved_out += batch_counts.moved_out;
                counts.past_range += batch_counts.past_range;
            }
            const bool last = batch->state == window_batch::last;
            relay.sent();
            if (last) break;
        }
        relay.stop();
    } catch (...) {
        relay.stop(std::current_exception());
    }
}

// The threads of a run, stopped and joined however it ends.
class pass_threads {
  public:
    explicit pass_threads(window_relay& relay) : relay_(relay) {}
    pass_threads(const pass_threads&) = delete;
    pass_threads& operator=(const pass_threads&) = delete;
    ~pass_threads() {
        relay_.stop();
        join();
    }
    template <typename Work>
    void start(Work&& work) {
        threads_.emplace_back(std::forward<Work>(work));
    }
    void join() {
        for (worker_thread& t : threads_) t.join();
    }

  private:
    window_relay& relay_;
    std::vector<worker_thread> threads_;
};

}  // namespace

std::optional<track_damage> write_event_lines_in_threads(
    out_buffer& out, std::span<const std::uint8_t> file, const smf_layout& layout,
    std::span<const std::size_t> tracks, const note_choice& choice, line_counts& counts,
    const line_threads& how) {
    // Two threads: this one decodes and the other draws. Three: two draw.
    // Four or more: the tracks are split between this thread and another,
    // and up to three draw.
    const unsigned count = std::max(how.threads, 2u);
    const std::size_t split = count >= 4 ? split_by_bytes(layout, tracks, 2) : 0;
    const unsigned drawing =
        split != 0 ? std::min(count - 2, most_drawing) : std::min(count - 1, 2u);
    std::unique_ptr<window_relay> relay;
    try {
        relay = std::make_unique<window_relay>(how.batch_notes, drawing, split != 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // Whatever the threads need is made here: memory a thread takes from
    // malloc gives the thread a heap of its own, which is given back, page
    // by page, as the thread ends (os::start_thread says what that costs).
    std::vector<std::unique_ptr<batch_drawer>> drawers;
    for (unsigned i = 0; i < drawing; ++i)
        drawers.push_back(std::make_unique<batch_drawer>(relay->sorting_room(i), relay->room_size(),
                                                         relay->lines_room(),
                                                         drawing == 1 ? &out : nullptr));
    track_damage damage;
    {
        // The walks are made here, before the threads start.
        const std::span<const std::size_t> lead = tracks.first(split != 0 ? split : tracks.size());
        const std::span<const std::size_t> rest = tracks.subspan(lead.size());
        window_walk walk(file, layout, lead, choice);
        window_walk follower(file, layout, rest, choice);
        pass_threads threads(*relay);
        try {
            if (split != 0) threads.start([&] { follow_all(*relay, follower); });
            for (unsigned i = 0; i < drawing; ++i)
                threads.start([&, i] { draw_all(*relay, *drawers[i], drawing == 1, out, counts); });
        } catch (const std::system_error&) {
            return std::nullopt;
        }
        // The (leading) tracks are decoded in this thread, which read the
        // file and so holds its bytes in its caches.
        if (split != 0) {
            lead_decoding decoding(walk, std::min(walk.next_tick(), follower.next_tick()),
                                   how.batch_notes);
            decode_all(*relay, decoding);
        } else {
            whole_decoding decoding(walk, how.batch_notes);
            decode_all(*relay, decoding);
        }
        threads.join();
        damage = walk.damage();
        const track_damage more = follower.damage();
        damage.insert(damage.end(), more.begin(), more.end());
    }
    if (const std::exception_ptr failure = relay->failure()) std::rethrow_exception(failure);
    return damage;
}

}  // namespace vemra::midi
