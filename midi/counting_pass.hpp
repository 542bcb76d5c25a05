// One pass of a stable counting sort, for the windows of events and notes
// that the passes over a file's tracks put in time order: the items of
// `from` go to `to` in the order of their digit, those of one digit in the
// order they came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemra::midi {

// `digit(item)` is below `values`; `counts` is room for the counts.
template <typename Item, typename Digit>
void counting_pass(const Item* from, Item* to, std::size_t size, std::size_t values, Digit digit,
                   std::vector<std::uint32_t>& counts) {
    counts.assign(values, 0);
    std::uint32_t* const count = counts.data();
    for (std::size_t i = 0; i < size; ++i) ++count[digit(from[i])];
    // The running sum in a register: summed in place, each step would wait
    // for the store before it.
    std::uint32_t sum = 0;
    for (std::size_t v = 0; v < values; ++v) {
        const std::uint32_t n = count[v];
        count[v] = sum;
        sum += n;
    }
    for (std::size_t i = 0; i < size; ++i) to[count[digit(from[i])]++] = from[i];
}

}  // namespace vemra::midi
