// Sources, sinks and files in memory, for tests, fuzzers and benchmarks.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "io/byte_stream.hpp"
#include "io/file_system.hpp"

namespace vemra {

// Serves a fixed text, which must outlive it, at most `chunk` bytes per read (to exercise short
// reads), then end of input; or fails with `error` once the text is used up. With `tells_size`,
// it tells the size left as a regular file does (size_hint), which large inputs' readers act on.
class string_source final : public byte_source {
  public:
    explicit string_source(std::string_view text, std::size_t chunk = 1 << 20, int error = 0,
                           bool tells_size = false)
        : text_(text), chunk_(chunk), error_(error), tells_size_(tells_size) {}
    std::size_t size_hint() const override { return tells_size_ ? text_.size() : 0; }
    long read(char* buffer, std::size_t capacity) override {
        if (text_.empty() && error_ != 0) return -error_;
        const std::size_t n = std::min({capacity, chunk_, text_.size()});
        std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

  private:
    std::string_view text_;
    std::size_t chunk_;
    int error_;
    bool tells_size_;
};

// Collects what is written; past `limit` bytes it keeps what fits and fails
// with ENOSPC, as a full disk does.
class string_sink final : public byte_sink {
  public:
    explicit string_sink(std::size_t limit = std::numeric_limits<std::size_t>::max())
        : limit_(limit) {}
    int write(const char* data, std::size_t size) override {
        const std::size_t room = limit_ - std::min(limit_, text.size());
        text.append(data, std::min(size, room));
        return size > room ? ENOSPC : 0;
    }
    std::string text;

  private:
    std::size_t limit_;
};

// Files held in memory by name; any other name is missing.
class memory_files final : public file_system {
  public:
    std::map<std::string, std::string> files;
    std::unique_ptr<byte_source> open(const std::string& name) override {
        const auto found = files.find(name);
        if (found == files.end()) throw io_failure{io_failure::reading, ENOENT};
        return std::make_unique<string_source>(found->second);
    }
};

}  // namespace vemra
