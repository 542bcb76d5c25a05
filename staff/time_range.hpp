// The times a score reaches: vemra's times are 32-bit signed ticks.
#pragma once

#include <cstdint>

namespace vemra {

// The last tick that vemra's 32-bit times reach.
inline constexpr std::uint64_t last_tick = 0x7fffffff;

}  // namespace vemra
