#include "converter/threaded_loop.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "converter/event_batches.hpp"
#include "converter/event_scan.hpp"
#include "converter/scan_helper.hpp"
#include "io/worker_thread.hpp"

namespace vemra {

namespace {

// Where the reading thread puts its events: the batch being filled, handed
// on when full for the next free one.
class batch_writer {
  public:
    explicit batch_writer(event_batches& batches) : batches_(batches) {}

    // Room for at least `least` events (64 at most) in the batch being
    // filled, which may be a new one; nullptr once the drawing side has
    // stopped.
    event* room(std::size_t least) {
        if (batch_ != nullptr && event_batch::capacity - batch_->count < least) hand_on();
        if (batch_ == nullptr) {
            batch_ = batches_.to_fill();
            if (batch_ == nullptr) return nullptr;
            batch_->count = 0;
            batch_->state = event_batch::more;
            batch_->failure = nullptr;
        }
        return batch_->events + batch_->count;
    }
    std::size_t room_left() const { return event_batch::capacity - batch_->count; }
    void wrote(std::size_t count) { batch_->count += count; }

    // Copies `count` events in; false once the drawing side has stopped.
    bool put(const event* events, std::size_t count) {
        while (count > 0) {
            event* const at = room(1);
            if (at == nullptr) return false;
            const std::size_t n = std::min(count, room_left());
            std::copy(events, events + n, at);
            wrote(n);
            events += n;
            count -= n;
        }
        return true;
    }

    // Hands on the batch being filled, last or failed as `state` says.
    void finish(event_batch::state_type state, std::exception_ptr failure = nullptr) {
        if (room(0) == nullptr) return;
        batch_->state = state;
        batch_->failure = std::move(failure);
        hand_on();
    }

  private:
    void hand_on() {
        batches_.filled();
        batch_ = nullptr;
    }

    event_batches& batches_;
    event_batch* batch_ = nullptr;
};

// One run of the scanner over the first `size` bytes the reader holds, into
// `out`, with the reader moved past what it read. False once the drawing
// side has stopped.
bool scan_run(piece_reader& reader, std::size_t size, const note_places& notes, vector_level level,
              batch_writer& out, scan_result& scan) {
    event* const at = out.room(64);
    if (at == nullptr) return false;
    scan = scan_events(level, reader.buffered().data(), size, notes, at, out.room_left());
    out.wrote(scan.events);
    reader.skip(scan.consumed);
    return true;
}

// The piece the scanner left, read by the plain reader, into `out`. False
// at the end of the input, or once the drawing side has stopped.
bool read_left_piece(piece_reader& reader, const note_places& notes, batch_writer& out) {
    const char* piece = reader.next();
    if (piece == nullptr) return false;
    const event e = read_event(piece, notes);
    return out.put(&e, 1);
}

// Reads the events of the next `size` bytes of `reader`, whole pieces that
// end at a line feed, into `out`. They lie in the reader's buffer, which it
// then does not read more into. False at a Ctrl-Z, or once the drawing side
// has stopped.
bool read_part(piece_reader& reader, std::size_t size, const note_places& notes, vector_level level,
               batch_writer& out) {
    const char* const end = reader.buffered().data() + size;
    for (;;) {
        const std::string_view text = reader.buffered();
        if (text.empty()) return false;  // a Ctrl-Z ended the input
        const auto left = static_cast<std::size_t>(end - text.data());
        if (left == 0) return true;
        scan_result scan;
        if (!scan_run(reader, left, notes, level, out, scan)) return false;
        if (scan.full || scan.consumed == left) continue;
        if (!read_left_piece(reader, notes, out)) return false;
    }
}

// Whether a buffer's lines are short enough for a helper to pay: there the
// scanning costs several times the copying of the bytes by the thread that
// reads ahead, and a helper halves it. Where lines are long, the copying is
// the longer job, and a third thread on the same bytes only slows it down.
// Told from the line feeds of the buffer's first 4 KiB.
bool lines_are_short(std::string_view text) {
    constexpr std::size_t sample = 4096;
    constexpr std::size_t most_bytes_a_line = 32;
    const std::size_t size = std::min(text.size(), sample);
    const auto feeds = static_cast<std::size_t>(std::count(text.data(), text.data() + size, '\n'));
    return feeds * most_bytes_a_line >= size;
}

// The reading thread's loop: the events of the whole input into batches.
// Where there is a helper, the latter half of each large buffer of short
// lines (from a line's start) is scanned by it while this thread reads the
// rest. Throws io_failure.
void read_events(piece_reader& reader, const note_places& notes, vector_level level,
                 scan_helper* helper, batch_writer& out) {
    constexpr std::size_t split_from = 64 * 1024;
    for (;;) {
        const std::string_view text = reader.buffered();
        if (helper != nullptr && text.size() >= split_from && lines_are_short(text)) {
            const std::size_t half = text.size() / 2;
            if (const void* feed = std::memchr(text.data() + half, '\n', text.size() - half)) {
                const auto first =
                    static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) + 1;
                helper->start(text.data() + first, text.size() - first);
                const bool going_on = read_part(reader, first, notes, level, out);
                // The helper is done with the buffer before this thread
                // reads more into it, or leaves.
                const scan_helper::result second = helper->wait();
                if (!going_on || !out.put(second.events, second.count)) break;
                reader.skip(second.consumed);
                continue;
            }
        }
        scan_result scan;
        if (!scan_run(reader, text.size(), notes, level, out, scan)) break;
        if (scan.full) continue;
        if (!read_left_piece(reader, notes, out)) break;
    }
    // At the end, or where the drawing side has stopped, which takes nothing
    // more.
    out.finish(event_batch::last);
}

}  // namespace

bool event_loop_in_two(row_window& rows, const note_places& notes, piece_reader& reader,
                       vector_level level, bool with_helper) {
    std::unique_ptr<event_batches> ring;
    try {
        ring = std::make_unique<event_batches>();
    } catch (const std::bad_alloc&) {
        return false;  // no memory for the batches: read and draw in one thread
    }
    event_batches& batches = *ring;
    worker_thread reading;
    try {
        reading = worker_thread([&] {
            batch_writer out(batches);
            try {
                // A second scanner where a thread is to be had for it.
                std::unique_ptr<scan_helper> helper;
                try {
                    if (with_helper) helper = std::make_unique<scan_helper>(notes, level);
                } catch (const std::system_error&) {
                }
                read_events(reader, notes, level, helper.get(), out);
            } catch (...) {
                out.finish(event_batch::failed, std::current_exception());
            }
        });
    } catch (const std::system_error&) {
        return false;
    }
    const auto stop = [&] {
        batches.stop();
        reading.join();
    };
    try {
        for (;;) {
            event_batch& batch = batches.to_draw();
            rows.take(batch.events, batch.count);
            const event_batch::state_type state = batch.state;
            const std::exception_ptr failure = batch.failure;
            batches.drawn();
            if (state == event_batch::last) break;
            if (state == event_batch::failed) std::rethrow_exception(failure);
        }
    } catch (const io_failure& failure) {
        stop();
        // Input that cannot be read: the rows before it are out before the
        // message, as they are with the plain loop.
        if (failure.direction == io_failure::reading) rows.settle();
        throw;
    } catch (...) {
        stop();
        throw;
    }
    stop();
    rows.finish();
    return true;
}

}  // namespace vemra
