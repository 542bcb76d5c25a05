/*
 * Reads a named file or standard input to its end through one loop, and returns either the bytes
 * or an error text with no bytes.
 */
#include "midi/file_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vemra::midi {

Loaded load_file(const std::string& name) {
    Loaded loaded;
    const bool is_stdin = name == "-";
    const int fd = is_stdin ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        loaded.error = std::strerror(errno);
        return loaded;
    }
    struct stat info {};
    std::vector<std::uint8_t>& bytes = loaded.bytes;
    // A regular file is read in one go (one byte spare to see its end); a pipe in
    // blocks that double.
    std::size_t size = 1 << 16;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        size = static_cast<std::size_t>(info.st_size) + 1;
    bytes.resize(size);
    std::size_t used = 0;
    while (true) {
        // A read into no room would return 0 and pass for the end of the file, so the buffer grows
        // first.
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) loaded.error = std::strerror(errno);
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    // Standard input was not opened here, so it stays open.
    if (!is_stdin) ::close(fd);
    // A failure partway drops what was already read.
    if (loaded.error) loaded.bytes.clear();
    return loaded;
}

}  // namespace vemra::midi
