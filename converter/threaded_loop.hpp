// The fast event loop in threads of its own, for a large regular file read
// ahead (io/read_ahead.hpp): one thread reads the events while the calling
// one draws them, handed over in batches (event_batches.hpp), and where it
// is allowed, a helper scans half of each buffer of short lines
// (scan_helper.hpp).
//
// Why: on a large input, the kernel's copy of the bytes, the reading of the
// lines and the drawing of the rows each take a good part of a run; side by
// side, a run takes about as long as the longest of them. The events are
// the same, in the same order, as the loop in one thread reads them, and
// tests hold the output to the plain loop's.
#pragma once

#include "converter/row_window.hpp"
#include "io/piece_reader.hpp"
#include "staff/note_places.hpp"
#include "text/vector_level.hpp"

namespace vemra {

// Reads every event of `reader` and draws it into `rows`, then finishes
// them. The reading thread stops at the end of input, at a failure (handed
// over with the batch it stopped in, after the events before it, and
// thrown here as the loop in one thread throws it), or when the drawing
// stops early (a failed write), which waits for it. False, with nothing
// read, if no thread, or no memory for the batches, is to be had. Throws
// io_failure.
bool event_loop_in_two(row_window& rows, const note_places& notes, piece_reader& reader,
                       vector_level level, bool with_helper);

}  // namespace vemra
