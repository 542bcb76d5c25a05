// A sink that passes lines on with LF line ends and no trailing blanks: a
// CR before a line feed and the blanks before it are dropped. For text
// that tools such as git read line by line, where a CR shows as ^M and
// trailing blanks as whitespace errors.
#pragma once

#include <cstddef>
#include <string>

#include "io/byte_stream.hpp"

namespace vemra {

class tidy_lines_sink : public byte_sink {
  public:
    explicit tidy_lines_sink(byte_sink& to) : to_(to) {}

    int write(const char* data, std::size_t size) override;

    // Writes a last line that has no line feed, tidied. Returns 0, or the
    // errno value of the failure.
    int finish();

  private:
    byte_sink& to_;
    std::string out_;       // tidied bytes not yet passed on
    std::size_t kept_ = 0;  // blanks and CRs held back at the end of out_
};

}  // namespace vemra
