// The event loop the fast way: pieces read by the scanner straight from the
// reader's buffer, rows written by the row page. The plain reader and
// read_event take the pieces the scanner leaves (carriage returns, Ctrl-Z,
// and the piece at each end of the buffer).
#pragma once

#include <cstdint>

#include "io/byte_stream.hpp"
#include "io/out_buffer.hpp"
#include "staff/staff_row.hpp"
#include "text/vector_level.hpp"

namespace vemra {

// Reads every event line of `in` and writes the rows to `sink`, after what
// `out` holds; the timeline's values must fit a row_page. Throws
// io_failure.
void fast_event_loop(const staff_row& spelling, std::int16_t row_ticks, std::uint32_t bar_rows,
                     std::int32_t row_time, byte_source& in, out_buffer& out, byte_sink& sink,
                     vector_level level);

}  // namespace vemra
