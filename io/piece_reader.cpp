#include "io/piece_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vemra {

namespace {

constexpr char ctrl_z = 26;

}  // namespace

std::uint64_t piece_reader::find_stops(const char* text) {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i sub = _mm_set1_epi8(ctrl_z);
    for (int i = 0; i < 64; i += 16) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(word, lf), _mm_cmpeq_epi8(word, cr)),
                         _mm_cmpeq_epi8(word, sub));
        bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))} << i;
    }
#else
    for (int i = 0; i < 64; ++i) {
        if (text[i] == '\n' || text[i] == '\r' || text[i] == ctrl_z) bits |= std::uint64_t{1} << i;
    }
#endif
    return bits;
}

// Starts the stop bits afresh at pos_.
void piece_reader::rescan() {
    scanned_ = pos_;
    stops_ = find_stops(buf_ + pos_);
}

// The first stop at pos_ or later and before `limit` (at most len_), or
// `limit`. Bits past len_ stand for stale bytes, but lie past any limit.
std::size_t piece_reader::next_stop(std::size_t limit) {
    for (;;) {
        if (stops_ != 0) {
            return std::min(limit, scanned_ + static_cast<std::size_t>(std::countr_zero(stops_)));
        }
        if (scanned_ + span >= limit) return limit;
        scanned_ += span;
        stops_ = find_stops(buf_ + scanned_);
    }
}

piece_reader::piece_reader(byte_source& source) : source_(source), buf_(own_) {}

bool piece_reader::fill() {
    if (at_eof_) return false;
    std::memmove(buf_, buf_ + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
    const long got = source_.read(buf_ + len_, block - len_);
    if (got < 0) throw io_failure{io_failure::reading, static_cast<int>(-got)};
    if (got == 0) at_eof_ = true;
    len_ += static_cast<std::size_t>(got);
    return got > 0;
}

const char* piece_reader::next() {
    if (ended_) return nullptr;
    for (;;) {
        const std::size_t window = std::min(len_ - pos_, max_piece);
        const std::size_t stop = next_stop(pos_ + window);
        if (stop < pos_ + window) {
            if (buf_[stop] != '\n') return copy_slowly();
            // The common case: a whole line, handed out where it lies.
            const char* piece = buf_ + pos_;
            pos_ = stop + 1;
            stops_ &= stops_ - 1;
            return piece;
        }
        // No line feed within reach: the piece is all there is, up to 98.
        if (window == max_piece || at_eof_) return window == 0 ? nullptr : copy_piece(window);
        fill();
        rescan();
    }
}

const char* piece_reader::copy_piece(std::size_t size) {
    std::memcpy(line_, buf_ + pos_, size);
    line_[size] = '\0';
    pos_ += size;
    rescan();
    return line_;
}

// A piece with a carriage return in it, or that a Ctrl-Z cuts short: taken
// byte by byte.
const char* piece_reader::copy_slowly() {
    std::size_t size = 0;
    while (size < max_piece) {
        if (pos_ == len_ && !fill()) break;
        const char c = buf_[pos_++];
        if (c == '\r') continue;
        if (c == ctrl_z) {
            ended_ = true;
            break;
        }
        line_[size++] = c;
        if (c == '\n') break;
    }
    line_[size] = '\0';
    rescan();
    return size == 0 ? nullptr : line_;
}

}  // namespace vemra
