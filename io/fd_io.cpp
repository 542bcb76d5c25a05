#include "io/fd_io.hpp"

#include <unistd.h>

#include <cerrno>

namespace vemra {

long fd_source::read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, capacity);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -static_cast<long>(errno);
    }
}

int fd_sink::write(const char* data, std::size_t size) {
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

}  // namespace vemra
