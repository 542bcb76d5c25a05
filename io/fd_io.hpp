// Sources and sinks over file descriptors, for the real program.
#pragma once

#include "io/byte_stream.hpp"

namespace vemra {

class fd_source final : public byte_source {
  public:
    explicit fd_source(int fd) : fd_(fd) {}
    long read(char* buffer, std::size_t capacity) override;

  private:
    int fd_;
};

class fd_sink final : public byte_sink {
  public:
    explicit fd_sink(int fd) : fd_(fd) {}
    int write(const char* data, std::size_t size) override;

  private:
    int fd_;
};

}  // namespace vemra
