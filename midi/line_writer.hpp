// Formats 'TICK NOTE' lines into a block buffer and hands full blocks to a sink.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "midi/sink.hpp"

namespace vemra::midi {

class LineWriter {
  public:
    explicit LineWriter(Sink& sink) : sink_(sink) {}

    // False once a write to the sink has failed; later lines are dropped.
    bool line(std::uint64_t tick, unsigned note) {
        if (failed_) return false;
        if (used_ > sizeof buffer_ - max_line && !flush()) return false;
        char* p = buffer_ + used_;
        p = std::to_chars(p, buffer_ + sizeof buffer_, tick).ptr;
        *p++ = ' ';
        p = std::to_chars(p, buffer_ + sizeof buffer_, note).ptr;
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_);
        return true;
    }

    bool flush() {
        if (failed_) return false;
        if (used_ > 0 && !sink_.write(std::string_view(buffer_, used_))) failed_ = true;
        used_ = 0;
        return !failed_;
    }

    bool failed() const { return failed_; }

  private:
    static constexpr std::size_t max_line = 20 + 1 + 3 + 1;
    Sink& sink_;
    std::size_t used_ = 0;
    bool failed_ = false;
    char buffer_[1 << 16];
};

}  // namespace vemra::midi
