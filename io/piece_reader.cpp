#include "io/piece_reader.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vemra {

namespace {

constexpr char ctrl_z = 26;

bool ends_piece(char c) {
    return c == '\n' || c == '\r' || c == ctrl_z;
}

// Index of the first line feed, carriage return or Ctrl-Z in text[0, size),
// or size. Eight bytes at a time look for control characters (below 32);
// every one is flagged, and a flag may be false only above a real one. The
// words may reach up to 7 bytes past `size`.
std::size_t find_stop(const char* text, std::size_t size) {
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < size; ++i) {
            if (ends_piece(text[i])) return i;
        }
        return size;
    }
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        for (std::uint64_t flagged = (word - 32 * ones) & ~word & highs; flagged != 0;
             flagged &= flagged - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(flagged) / 8);
            if (at >= size) return size;
            if (ends_piece(text[at])) return at;
        }
    }
    return size;
}

}  // namespace

bool piece_reader::fill() {
    if (at_eof_) return false;
    std::memmove(buf_, buf_ + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
    const long got = source_.read(buf_ + len_, block - len_);
    if (got < 0) throw read_failure{static_cast<int>(-got)};
    if (got == 0) at_eof_ = true;
    len_ += static_cast<std::size_t>(got);
    return got > 0;
}

const char* piece_reader::next() {
    restore();
    if (ended_) return nullptr;
    for (;;) {
        const std::size_t window = std::min(len_ - pos_, max_piece);
        const std::size_t stop = find_stop(buf_ + pos_, window);
        std::size_t size;
        if (stop < window) {
            if (buf_[pos_ + stop] != '\n') return next_slowly();
            size = stop + 1;
        } else if (window == max_piece || at_eof_) {
            if (window == 0) return nullptr;
            size = window;
        } else {
            fill();
            continue;
        }
        const char* piece = buf_ + pos_;
        pos_ += size;
        held_at_ = pos_;
        held_ = buf_[pos_];
        buf_[pos_] = '\0';
        return piece;
    }
}

// A piece with a carriage return or a Ctrl-Z in it, taken byte by byte.
const char* piece_reader::next_slowly() {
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
    return size == 0 ? nullptr : line_;
}

}  // namespace vemra
