// Where vemra-midi writes: standard output or error in the program, strings in tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vemra::midi {

class Sink {
  public:
    virtual ~Sink() = default;
    // Writes every byte or returns false; error() then says why.
    virtual bool write(std::string_view bytes) = 0;
    virtual std::string error() const { return "write failed"; }
};

class StringSink : public Sink {
  public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// A file descriptor; short writes are continued and EINTR retried.
class FdSink : public Sink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool write(std::string_view bytes) override;
    std::string error() const override;

  private:
    int fd_;
    int errno_ = 0;
};

}  // namespace vemra::midi
