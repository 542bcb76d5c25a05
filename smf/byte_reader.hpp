// A bounded cursor over bytes: every read checks the end, so no length in a file can
// make a reader step outside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vemra::smf {

// outcome of reading a variable-length number.
enum class varlen_status { ok, truncated, too_long };

class byte_reader {
  public:
    byte_reader(const std::uint8_t* begin, const std::uint8_t* end, std::size_t base_offset)
        : begin_(begin), pos_(begin), end_(end), base_(base_offset) {}

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
    bool at_end() const { return pos_ == end_; }
    // Byte offset of the cursor in the whole file.
    std::size_t offset() const { return base_ + static_cast<std::size_t>(pos_ - begin_); }
    // Byte offset in the whole file of `at`, a place in the buffer.
    std::size_t offset_of(const std::uint8_t* at) const {
        return base_ + static_cast<std::size_t>(at - begin_);
    }

    std::uint8_t peek() const { return *pos_; }
    std::uint8_t take() { return *pos_++; }
    const std::uint8_t* here() const { return pos_; }

    // Skips n bytes; false (cursor unmoved) when fewer remain.
    bool skip(std::size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }

    bool be16(std::uint32_t& out) {
        if (remaining() < 2) return false;
        out = (std::uint32_t{pos_[0]} << 8) | pos_[1];
        pos_ += 2;
        return true;
    }

    bool be32(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = (std::uint32_t{pos_[0]} << 24) | (std::uint32_t{pos_[1]} << 16) |
              (std::uint32_t{pos_[2]} << 8) | pos_[3];
        pos_ += 4;
        return true;
    }

    bool le32(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = (std::uint32_t{pos_[3]} << 24) | (std::uint32_t{pos_[2]} << 16) |
              (std::uint32_t{pos_[1]} << 8) | pos_[0];
        pos_ += 4;
        return true;
    }

    // A MIDI variable-length number: at most 4 bytes of 7 bits each, high bit meaning
    // "more follows". On failure the cursor stays where the number began.
    varlen_status varlen(std::uint32_t& out) {
        std::uint32_t value = 0;
        const std::uint8_t* p = pos_;
        for (int i = 0; i < 4; ++i) {
            if (p == end_) return varlen_status::truncated;
            const std::uint8_t b = *p++;
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) {
                pos_ = p;
                out = value;
                return varlen_status::ok;
            }
        }
        return varlen_status::too_long;
    }

  private:
    const std::uint8_t* begin_;
    const std::uint8_t* pos_;
    const std::uint8_t* end_;
    std::size_t base_;
};

}  // namespace vemra::smf
