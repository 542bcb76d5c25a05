#include "converter/fast_loop.hpp"

#include <exception>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>

#include "converter/event_batches.hpp"
#include "converter/event_scan.hpp"
#include "converter/note_places.hpp"
#include "converter/row_window.hpp"
#include "io/piece_reader.hpp"

namespace vemra {

namespace {

// Reads events into `batch` until it is nearly full or the input ends: the
// scanner's runs, and the pieces it leaves, read by the plain reader.
void fill_batch(piece_reader& reader, const note_places& notes, vector_level level,
                event_batch& batch) {
    batch.count = 0;
    // The scanner needs room for 64 events, and a piece it leaves for one.
    constexpr std::size_t room = event_batch::capacity - 1;
    while (batch.count + 64 <= room) {
        const std::string_view text = reader.buffered();
        const scan_result scan = scan_events(level, text.data(), text.size(), notes,
                                             batch.events + batch.count, room - batch.count);
        batch.count += scan.events;
        reader.skip(scan.consumed);
        if (scan.full) continue;
        const char* piece = reader.next();
        if (piece == nullptr) {
            batch.state = event_batch::last;
            return;
        }
        batch.events[batch.count++] = read_event(piece, notes);
    }
    batch.state = event_batch::more;
}

// The events read by a thread of its own while this one draws them: on a
// large input, reading and drawing each take a good part of a run. The
// reading thread stops at the end of input, at a failure (handed over with
// the batch it stopped in, after the events before it), or when the
// drawing stops early (a failed write), which waits for it.
// False, with nothing read, if no thread is to be had.
bool event_loop_in_two(row_window& rows, const note_places& notes, piece_reader& reader,
                       vector_level level) {
    // A megabyte: on the heap, not the stack (a thread's stack may be no
    // larger than that).
    const auto ring = std::make_unique<event_batches>();
    event_batches& batches = *ring;
    std::thread reading;
    try {
        reading = std::thread([&] {
            while (event_batch* batch = batches.to_fill()) {
                try {
                    fill_batch(reader, notes, level, *batch);
                } catch (...) {
                    batch->state = event_batch::failed;
                    batch->failure = std::current_exception();
                }
                batches.filled();
                if (batch->state != event_batch::more) return;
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

}  // namespace

void fast_event_loop(const staff_row& spelling, std::int16_t row_ticks, std::uint32_t bar_rows,
                     std::int32_t row_time, byte_source& in, out_buffer& out, byte_sink& sink,
                     vector_level level) {
    row_window rows(out, sink, row_ticks, bar_rows, row_time);
    const note_places notes(spelling);
    piece_reader reader(in);
    if (reader.reads_ahead() && event_loop_in_two(rows, notes, reader, level)) return;
    // Events go from the scanner to the rows in runs: each side then loops
    // on its own, with its own state in registers.
    constexpr std::size_t run = 1024;
    event events[run];
    try {
        for (;;) {
            const std::string_view text = reader.buffered();
            const scan_result scan =
                scan_events(level, text.data(), text.size(), notes, events, run);
            rows.take(events, scan.events);
            reader.skip(scan.consumed);
            if (scan.full) continue;
            // A piece the scanner leaves: the plain reader reads it, and more
            // input when the buffer is used up.
            const char* piece = reader.next();
            if (piece == nullptr) break;
            const event e = read_event(piece, notes);
            rows.take(&e, 1);
        }
    } catch (const io_failure& failure) {
        // Input that cannot be read: the rows before it are out before the
        // message, as they are with the plain loop.
        if (failure.direction == io_failure::reading) rows.settle();
        throw;
    }
    rows.finish();
}

}  // namespace vemra
