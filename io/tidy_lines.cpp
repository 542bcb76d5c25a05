#include "io/tidy_lines.hpp"

namespace vemra {

// Blanks and CRs are held back until the next byte says whether they end a
// line (and go) or stand inside it (and stay).
int tidy_lines_sink::write(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == ' ' || c == '\r') {
            out_ += c;
            ++kept_;
            continue;
        }
        if (c == '\n') out_.resize(out_.size() - kept_);
        kept_ = 0;
        out_ += c;
    }
    // Pass on all but what is held back, in blocks.
    if (out_.size() - kept_ < 64 * 1024) return 0;
    const std::size_t ready = out_.size() - kept_;
    if (const int error = to_.write(out_.data(), ready); error != 0) return error;
    out_.erase(0, ready);
    return 0;
}

int tidy_lines_sink::finish() {
    out_.resize(out_.size() - kept_);
    kept_ = 0;
    const int error = out_.empty() ? 0 : to_.write(out_.data(), out_.size());
    out_.clear();
    return error;
}

}  // namespace vemra
