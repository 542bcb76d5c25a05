/*
 * Writes all the given bytes to a file descriptor, and keeps the errno of a failed write for the
 * error text.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "midi/sink.hpp"

namespace vemra::midi {

bool FdSink::write(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            errno_ = errno;
            return false;
        }
        // A write may take only part of the bytes; the next round sends the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FdSink::error() const {
    return errno_ ? std::strerror(errno_) : "write failed";
}

}  // namespace vemra::midi
