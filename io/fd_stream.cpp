#include "io/fd_stream.hpp"

#include <cerrno>

#include "io/os_calls.hpp"

namespace vemra {

namespace {

// A source that owns its descriptor and closes it.
class file_source final : public byte_source {
  public:
    explicit file_source(int fd) : fd_(fd), source_(fd) {}
    ~file_source() override { os::close_fd(fd_); }
    file_source(const file_source&) = delete;
    file_source& operator=(const file_source&) = delete;
    long read(char* buffer, std::size_t capacity) override {
        return source_.read(buffer, capacity);
    }
    std::size_t size_hint() const override { return source_.size_hint(); }

  private:
    int fd_;
    fd_source source_;
};

}  // namespace

fd_source::fd_source(int fd) : fd_(fd) {
    os::use_binary_mode(fd);
}

long fd_source::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const long got = os::read_some(fd_, buffer, capacity);
        if (got != -EINTR) return got;
    }
}

std::size_t fd_source::size_hint() const {
    return os::bytes_left(fd_);
}

fd_sink::fd_sink(int fd) : fd_sink(fd, os::write_some) {}

fd_sink::fd_sink(int fd, write_call write_some) : fd_(fd), write_some_(write_some) {
    os::use_binary_mode(fd);
}

int fd_sink::write(const char* data, std::size_t size) {
    if (!widened_ && size >= 65536) {
        widened_ = true;
        os::widen_pipe(fd_);
    }
    while (size > 0) {
        const long put = write_some_(fd_, data, size);
        if (put == -EINTR) continue;
        if (put < 0) return static_cast<int>(-put);
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

std::unique_ptr<byte_source> disk::open(const std::string& name) {
    const int fd = os::open_for_reading(name.c_str());
    if (fd < 0) throw io_failure{io_failure::reading, -fd};
    return std::make_unique<file_source>(fd);
}

bool disk::names_a_file(const std::string& name) {
    return os::names_a_file(name.c_str());
}

}  // namespace vemra
