#include "io/fd_stream.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vemra {

namespace {

// A source that owns its descriptor and closes it.
class file_source final : public byte_source {
  public:
    explicit file_source(int fd) : fd_(fd), source_(fd) {}
    ~file_source() override { ::close(fd_); }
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

// Where the system lets a pipe's buffer be set (Linux), a pipe that is
// written in large blocks gets 1 MiB, the most an unprivileged process may
// ask for by default, rather than 64 KiB: the reader and the writer then
// take turns sixteen times less often, which halves the cost of moving the
// bytes through it. A refusal changes nothing.
void widen_pipe(int fd) {
#if defined(F_SETPIPE_SZ)
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

}  // namespace

long fd_source::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -static_cast<long>(errno);
    }
}

std::size_t fd_source::size_hint() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return 0;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0 || at >= info.st_size) return 0;
    return static_cast<std::size_t>(info.st_size - at);
}

int fd_sink::write(const char* data, std::size_t size) {
    if (!widened_ && size >= 65536) {
        widened_ = true;
        widen_pipe(fd_);
    }
    while (size > 0) {
        const ssize_t put = ::write(fd_, data, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

std::unique_ptr<byte_source> disk::open(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw io_failure{io_failure::reading, errno};
    return std::make_unique<file_source>(fd);
}

}  // namespace vemra
