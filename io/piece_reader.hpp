// Reads the input as event lines: carriage returns are dropped, a Ctrl-Z ends
// the input, and a line longer than 98 characters (its line feed included)
// comes in pieces of at most 98, each an event line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "io/byte_stream.hpp"

namespace vemra {

class piece_reader {
  public:
    static constexpr std::size_t max_piece = 98;

    explicit piece_reader(byte_source& source) : source_(source) {}
    piece_reader(const piece_reader&) = delete;
    piece_reader& operator=(const piece_reader&) = delete;

    // The next piece, valid until the next call; nullptr at the end of
    // input. A piece ends with its line feed, or else with a NUL after its
    // last character; the 16 bytes from its start can always be read.
    // Throws read_failure.
    const char* next();

    // Calls `handle` with every piece in turn, as next() gives them. Runs of
    // ordinary lines are handed out by a loop that keeps its place in
    // registers, whatever the handler writes.
    template <typename Handler>
    void for_each(Handler&& handle);

  private:
    static constexpr std::size_t block = 64 * 1024;
    static constexpr std::size_t span = 64;  // bytes looked at in one scan

    static std::uint64_t find_stops(const char* text);
    std::size_t next_stop(std::size_t limit);
    void rescan();
    const char* copy_piece(std::size_t size);
    const char* copy_slowly();
    bool fill();

    byte_source& source_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool at_eof_ = false;
    bool ended_ = false;  // a Ctrl-Z has been read
    // The line feeds, carriage returns and Ctrl-Zs of buf_[scanned_,
    // scanned_ + span) that lie at pos_ or later, one bit each. Finding a
    // line's end then does not wait on the scan of the line before.
    std::size_t scanned_ = 0;
    std::uint64_t stops_ = 0;
    char buf_[block + span] = {};  // a scan may read past the data
    // A piece without a line feed, or with carriage returns taken out.
    char line_[max_piece + 1];
};

template <typename Handler>
void piece_reader::for_each(Handler&& handle) {
    while (!ended_) {
        std::size_t pos = pos_;
        std::size_t scanned = scanned_;
        std::uint64_t stops = stops_;
        const std::size_t len = len_;
        const char* const buf = buf_;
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
                std::memcpy(line_, buf + pos, max_piece);
                line_[max_piece] = '\0';
                handle(static_cast<const char*>(line_));
                pos += max_piece;
                // Bytes before the next scan that lie ahead are known to hold no stop.
                if (stops == 0 && scanned + span < pos) scanned = pos - span;
                continue;
            }
            if (stops == 0) {
                scanned += span;
                stops = find_stops(buf + scanned);
                continue;
            }
            // A carriage return or a Ctrl-Z: next() knows.
            if (buf[stop] != '\n') break;
            handle(buf + pos);
            pos = stop + 1;
            stops &= stops - 1;
        }
        pos_ = pos;
        scanned_ = scanned;
        stops_ = stops;
        const char* piece = next();
        if (piece == nullptr) return;
        handle(piece);
    }
}

}  // namespace vemra
