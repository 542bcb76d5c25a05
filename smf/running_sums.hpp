// Running sums of counts in place, for the counting passes that put a
// span of notes in time order: each count becomes the sum of the counts
// before it. A span's counts run to four or more a note, so the sums cost
// as much as the rest of the pass; on x86-64, SSE2 sums four 32-bit counts
// or eight 16-bit ones a step (shifted adds within the step, and the total
// so far added to all), where one at a time each step waits on the one
// before. `running_sums_plain` is the definition, and a test holds the fast
// ones to it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace vemra::smf {

// Returns the total of all `size` counts, and of `sum`, which is added to
// each; sums wrap as their unsigned type does.
template <typename Count>
Count running_sums_plain(Count* counts, std::size_t size, Count sum = 0) {
    // The sum in a register: summed in place, each step would wait for the
    // store before it.
    for (std::size_t v = 0; v < size; ++v) {
        const Count n = counts[v];
        counts[v] = sum;
        sum = static_cast<Count>(sum + n);
    }
    return sum;
}

inline std::uint32_t running_sums(std::uint32_t* counts, std::size_t size) {
#if defined(__x86_64__)
    __m128i total = _mm_setzero_si128();  // the sum of the counts before, in every lane
    const std::size_t whole = size / 4 * 4;
    for (std::size_t v = 0; v < whole; v += 4) {
        void* const at = counts + v;
        const __m128i n = _mm_loadu_si128(static_cast<const __m128i*>(at));
        __m128i upto = _mm_add_epi32(n, _mm_slli_si128(n, 4));
        upto = _mm_add_epi32(upto, _mm_slli_si128(upto, 8));  // each lane and those before it
        _mm_storeu_si128(static_cast<__m128i*>(at), _mm_add_epi32(total, _mm_sub_epi32(upto, n)));
        total = _mm_add_epi32(total, _mm_shuffle_epi32(upto, 0xFF));
    }
    return running_sums_plain(counts + whole, size - whole,
                              static_cast<std::uint32_t>(_mm_cvtsi128_si32(total)));
#else
    return running_sums_plain(counts, size);
#endif
}

inline std::uint16_t running_sums(std::uint16_t* counts, std::size_t size) {
#if defined(__x86_64__)
    __m128i total = _mm_setzero_si128();  // the sum of the counts before, in every lane
    const std::size_t whole = size / 8 * 8;
    for (std::size_t v = 0; v < whole; v += 8) {
        void* const at = counts + v;
        const __m128i n = _mm_loadu_si128(static_cast<const __m128i*>(at));
        __m128i upto = _mm_add_epi16(n, _mm_slli_si128(n, 2));
        upto = _mm_add_epi16(upto, _mm_slli_si128(upto, 4));
        upto = _mm_add_epi16(upto, _mm_slli_si128(upto, 8));  // each lane and those before it
        _mm_storeu_si128(static_cast<__m128i*>(at), _mm_add_epi16(total, _mm_sub_epi16(upto, n)));
        // The last lane, the sum of all eight, into every lane.
        const __m128i last = _mm_shufflehi_epi16(upto, 0xFF);
        total = _mm_add_epi16(total, _mm_unpackhi_epi64(last, last));
    }
    return running_sums_plain(counts + whole, size - whole,
                              static_cast<std::uint16_t>(_mm_cvtsi128_si32(total)));
#else
    return running_sums_plain(counts, size);
#endif
}

}  // namespace vemra::smf
