// Sources and sinks over file descriptors, for the real programs: the only
// read and write loops of the project. Each puts its descriptor in binary
// mode, so the bytes pass unchanged on every system; the system calls
// themselves are in os_calls.
#pragma once

#include <memory>
#include <string>

#include "io/byte_stream.hpp"
#include "io/file_system.hpp"

namespace vemra {

class fd_source final : public byte_source {
  public:
    // Does not take ownership: standard input stays open.
    explicit fd_source(int fd);
    long read(char* buffer, std::size_t capacity) override;
    std::size_t size_hint() const override;

  private:
    int fd_;
};

class fd_sink final : public byte_sink {
  public:
    // The system call that writes, as os::write_some; another one in tests.
    using write_call = long (*)(int fd, const char* data, std::size_t size);

    explicit fd_sink(int fd);
    fd_sink(int fd, write_call write_some);
    int write(const char* data, std::size_t size) override;

  private:
    int fd_;
    write_call write_some_;
    bool widened_ = false;  // a pipe has been asked for a larger buffer
};

// Opens named files for reading through the operating system.
class disk final : public file_system {
  public:
    std::unique_ptr<byte_source> open(const std::string& name) override;
    bool names_a_file(const std::string& name) override;
};

}  // namespace vemra
