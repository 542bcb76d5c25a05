#include "musicxml/tick_units.hpp"

#include <cmath>
#include <numeric>

namespace vemra::musicxml {

std::optional<std::uint64_t> bounded_lcm(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0 || a > max_exact_division || b > max_exact_division) return std::nullopt;
    const std::uint64_t part = a / std::gcd(a, b);
    if (part > max_exact_division / b) return std::nullopt;
    return part * b;
}

tick_units::tick_units(std::uint64_t exact)
    : exact_(exact),
      division_(
          static_cast<std::uint32_t>(exact / ((exact + finest_division - 1) / finest_division))) {}

std::optional<std::uint64_t> tick_units::exact_ticks(std::uint64_t amount,
                                                     std::uint64_t divisions) const {
    if (divisions == 0) return std::nullopt;
    if (exact_ % divisions == 0) {
        const std::uint64_t factor = exact_ / divisions;
        if (amount > max_tick / factor) return std::nullopt;
        return amount * factor;
    }
    // Only with the fallback division, which is small: amount * exact_ fits
    // while amount is below max_tick / exact_.
    if (amount > max_tick / exact_) return std::nullopt;
    return (amount * exact_ + divisions / 2) / divisions;
}

std::optional<std::uint64_t> tick_units::exact_ticks(double amount, std::uint64_t divisions) const {
    if (divisions == 0 || !(amount >= 0)) return std::nullopt;
    const double ticks =
        std::round(amount * static_cast<double>(exact_) / static_cast<double>(divisions));
    if (!(ticks <= static_cast<double>(max_tick))) return std::nullopt;
    return static_cast<std::uint64_t>(ticks);
}

std::uint64_t tick_units::scaled(std::uint64_t tick) const {
    if (!scales()) return tick;
    // tick < 2^56 and division_ < 2^13: the remainder's product fits.
    return tick / exact_ * division_ + (tick % exact_ * division_ + exact_ / 2) / exact_;
}

}  // namespace vemra::musicxml
