// Writes vemra's event lines, 'TICK NOTE', into the output buffer.
#pragma once

#include <charconv>
#include <cstdint>

#include "io/out_buffer.hpp"

namespace vemra::midi {

inline void write_event_line(out_buffer& out, std::uint64_t tick, unsigned note) {
    constexpr std::size_t longest = 20 + 1 + 10 + 1;
    char* const start = out.reserve(longest);
    char* p = std::to_chars(start, start + longest, tick).ptr;
    *p++ = ' ';
    p = std::to_chars(p, start + longest, note).ptr;
    *p++ = '\n';
    out.commit(static_cast<std::size_t>(p - start));
}

}  // namespace vemra::midi
