#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "io/os_calls.hpp"

namespace vemra::os {

void use_binary_mode(int) {}

long read_some(int fd, char* buffer, std::size_t capacity) {
    const ssize_t got = ::read(fd, buffer, capacity);
    return got < 0 ? -static_cast<long>(errno) : static_cast<long>(got);
}

long write_some(int fd, const char* data, std::size_t size) {
    const ssize_t put = ::write(fd, data, size);
    return put < 0 ? -static_cast<long>(errno) : static_cast<long>(put);
}

int open_for_reading(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? -errno : fd;
}

void close_fd(int fd) {
    ::close(fd);
}

bool is_terminal(int fd) {
    return ::isatty(fd) == 1;
}

bool names_a_file(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && !S_ISDIR(info.st_mode);
}

void widen_pipe(int fd) {
#if defined(F_SETPIPE_SZ)
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#else
    (void)fd;
#endif
}

void* allocate_large(std::size_t& size) {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    size = (size + huge_page - 1) / huge_page * huge_page;
    void* block = std::aligned_alloc(huge_page, size);
#ifdef MADV_HUGEPAGE
    // Only advice: where the system has no huge pages, small ones serve.
    if (block != nullptr) ::madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

std::size_t bytes_left(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return 0;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at >= info.st_size) return 0;
    return static_cast<std::size_t>(info.st_size - at);
}

}  // namespace vemra::os
