// The fast loop over the input's pieces: the same pieces piece_reader::next()
// gives, in the same order, for a handler that is inlined into the loop.
//
// Why it is a loop of its own: next() keeps its place (position, scan mark,
// stop bits) in the reader, so every call loads and stores it, and the
// compiler must assume a handler that writes memory may have changed it.
// Here the place lives in locals, which stay in registers across the
// handler, and only the common cases are taken:
// - a line that ends in a line feed within the scanned bytes is handed out
//   where it lies, with no copy;
// - a line of 98 characters or more with no stop in them is cut into a
//   piece of 98 from bytes already scanned, with no second scan;
// - everything else (a carriage return, a Ctrl-Z, a piece that runs to the
//   end of the block, the end of input) goes back to next(), which knows
//   every rule.
// Tests hold it to next() on inputs of many blocks, with pieces across
// block ends and short reads.
#pragma once

#include <cstdint>
#include <cstring>

#include "io/piece_reader.hpp"

namespace vemra {

// Calls `handle` with every piece in turn, as next() gives them. Throws
// io_failure.
template <typename Handler>
void for_each_piece(piece_reader& reader, Handler&& handle) {
    constexpr std::size_t max_piece = piece_reader::max_piece;
    constexpr std::size_t span = piece_reader::span;
    while (!reader.ended_) {
        std::size_t pos = reader.pos_;
        std::size_t scanned = reader.scanned_;
        std::uint64_t stops = reader.stops_;
        const std::size_t len = reader.len_;
        const char* const buf = reader.buf_;
        for (;;) {
            std::size_t stop;
            if (stops != 0) {
                stop = scanned + static_cast<std::size_t>(__builtin_ctzll(stops));
                if (stop >= len) break;  // stale bytes past the data: next() reads more
            } else if (scanned + span < len) {
                stop = len;  // none scanned yet beyond pos
            } else {
                break;
            }
            if (stop - pos >= max_piece && scanned + span - pos >= max_piece) {
                // No stop within 98 characters, and all of them scanned: a
                // piece of 98 without its line feed, handed out with a NUL.
                std::memcpy(reader.line_, buf + pos, max_piece);
                reader.line_[max_piece] = '\0';
                handle(static_cast<const char*>(reader.line_));
                pos += max_piece;
                // Bytes before the next scan that lie ahead are known to hold no stop.
                if (stops == 0 && scanned + span < pos) scanned = pos - span;
                continue;
            }
            if (stops == 0) {
                scanned += span;
                stops = piece_reader::find_stops(buf + scanned);
                continue;
            }
            // A carriage return or a Ctrl-Z: next() knows.
            if (buf[stop] != '\n') break;
            handle(buf + pos);
            pos = stop + 1;
            stops &= stops - 1;
        }
        reader.pos_ = pos;
        reader.scanned_ = scanned;
        reader.stops_ = stops;
        const char* piece = reader.next();
        if (piece == nullptr) return;
        handle(piece);
    }
}

}  // namespace vemra
