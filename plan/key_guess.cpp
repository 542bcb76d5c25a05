#include "plan/key_guess.hpp"

#include "staff/spelling.hpp"

namespace vemra::midi {

namespace {

// Notes of `counts` that key `key` draws with a mark: those whose pitch class
// its spelling does not give as a plain letter.
std::uint64_t marked(const pitch_counts& counts, int key) {
    const char* spelling = key >= 0 ? sharp_spellings[key] : flat_spellings[-key];
    std::uint64_t total = 0;
    for (std::size_t pitch = 0; pitch < counts.size(); ++pitch) {
        const char c = spelling[pitch];
        if (c < 'A' || c > 'G') total += counts[pitch];
    }
    return total;
}

}  // namespace

std::int16_t guess_key(const pitch_counts& counts) {
    // Tried in the order that settles ties: 0, 1, -1, 2, -2, ...
    int best = 0;
    std::uint64_t fewest = marked(counts, 0);
    for (int size = 1; size <= 6; ++size) {
        for (const int key : {size, -size}) {
            if (const std::uint64_t n = marked(counts, key); n < fewest) {
                fewest = n;
                best = key;
            }
        }
    }
    return static_cast<std::int16_t>(best);
}

}  // namespace vemra::midi
