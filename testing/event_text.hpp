// Event lines made up for tests of the fast paths: long inputs of many
// blocks, mostly plain lines (times rising, chords that repeat a time), with
// every shape the plain readers know mixed in.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace vemra::test {

class event_text {
  public:
    explicit event_text(unsigned seed) : random_(seed) {}

    // About `size` bytes of lines; `plain` in 100 of them are common lines.
    std::string lines(std::size_t size, unsigned plain = 80);

    // One line of a shape other than the common line, with no line end.
    std::string odd_line();

    unsigned below(unsigned n) { return static_cast<unsigned>(random_() % n); }

  private:
    std::string time_text();
    std::string note_text();

    std::mt19937 random_;
    long long time_ = 0;
};

}  // namespace vemra::test
