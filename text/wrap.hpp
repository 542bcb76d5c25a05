// Wrapping 16- and 32-bit arithmetic: the value taken modulo 2^N and read
// back as signed, done through the unsigned type so no signed overflow
// happens.
#pragma once

#include <cstdint>

namespace vemra {

template <typename Integer>
constexpr std::int16_t wrap16(Integer value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

template <typename Integer>
constexpr std::int32_t wrap32(Integer value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace vemra
