#include "converter/fast_loop.hpp"

#include <string_view>

#include "converter/event_scan.hpp"
#include "converter/row_page.hpp"
#include "io/piece_reader.hpp"
#include "staff/note_places.hpp"

namespace vemra {

void fast_event_loop(const staff_row& spelling, std::int16_t row_ticks, std::uint32_t bar_rows,
                     std::int32_t row_time, byte_source& in, out_buffer& out, byte_sink& sink,
                     vector_level level) {
    row_page rows(out, sink, row_ticks, bar_rows, row_time);
    const note_places notes(spelling);
    piece_reader reader(in);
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
