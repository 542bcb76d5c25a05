// A chord is several lines with the same time. This keeps how the last line
// whose time was read opens (its digits and the character after them), so
// that a line opening the same way is known to have that time, with the rows
// before it written already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vemra {

class repeated_time {
  public:
    // The number of digits that open `line` if it opens as the remembered
    // line did, else 0. Reads 16 bytes at `line`; only those up to and
    // including the character after the digits decide.
    std::size_t match(const char* line) const {
        std::uint64_t head[2];
        std::memcpy(head, line, sizeof head);
        const bool same = ((head[0] & mask_[0]) == same_[0]) & ((head[1] & mask_[1]) == same_[1]);
        return same ? digits_ : 0;
    }

    // Remembers how `line` opens: `digits` digits, then another character.
    // Longer times than the 16 bytes hold are not remembered.
    void remember(const char* line, std::size_t digits) {
        if (digits == 0 || digits >= 16) {
            digits_ = 0;
            return;
        }
        std::uint64_t head[2];
        std::memcpy(head, line, sizeof head);
        const std::size_t kept = digits + 1;
        mask_[0] = kept >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * kept)) - 1;
        mask_[1] = kept <= 8    ? 0
                   : kept >= 16 ? ~std::uint64_t{0}
                                : (std::uint64_t{1} << (8 * (kept - 8))) - 1;
        same_[0] = head[0] & mask_[0];
        same_[1] = head[1] & mask_[1];
        digits_ = digits;
    }

  private:
    std::uint64_t same_[2] = {0, 0};
    std::uint64_t mask_[2] = {0, 0};
    std::size_t digits_ = 0;
};

}  // namespace vemra
