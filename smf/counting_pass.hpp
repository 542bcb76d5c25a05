// One pass of a stable counting sort, for the spans of events and notes
// that the passes over a file's tracks put in time order: the items of
// `from` go to `to` in the order of their digit, those of one digit in the
// order they came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "smf/running_sums.hpp"

namespace vemra::smf {

// `digit(item)` is below `values`; `counts` is room for the counts.
template <typename Item, typename Count, typename Digit>
void counting_pass(const Item* from, Item* to, std::size_t size, std::size_t values, Digit digit,
                   std::vector<Count>& counts) {
    counts.assign(values, 0);
    Count* const count = counts.data();
    for (std::size_t i = 0; i < size; ++i) ++count[digit(from[i])];
    running_sums(count, values);
    for (std::size_t i = 0; i < size; ++i) to[count[digit(from[i])]++] = from[i];
}

}  // namespace vemra::smf
