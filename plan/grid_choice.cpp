#include "plan/grid_choice.hpp"

#include <algorithm>

namespace vemra::midi {

namespace {

std::array<row_divider, grids.size()> dividers_of(std::uint32_t division) {
    auto of = [division](std::size_t i) {
        return row_divider(
            static_cast<std::uint32_t>(std::max<std::uint64_t>(row_ticks(division, grids[i]), 1)));
    };
    static_assert(grids.size() == 7);
    return {of(0), of(1), of(2), of(3), of(4), of(5), of(6)};
}

}  // namespace

onset_spacing::onset_spacing(std::uint32_t division, grid_counting how)
    : same_onset_(division / 48), apart_(division / 16), dividers_(dividers_of(division)) {
    // A grid of rows shorter than a tick is never chosen; its rows are taken
    // as a tick long so that the counts need no test.
    for (std::size_t i = 0; i < grids.size(); ++i)
        row_ticks_[i] = std::max<std::uint64_t>(row_ticks(division, grids[i]), 1);
    static_assert(grids.size() == row_period::grid_count);
    if (how == grid_counting::quick) period_ = row_period::of(row_ticks_);
}

void onset_spacing::add_pending(run& r) {
    for (std::size_t i = 0; i < grids.size(); ++i) shared_[i] += (r.pending >> (8 * i)) & 0xFFu;
    r.pending = 0;
    r.pending_onsets = 0;
}

void onset_spacing::add_onset(std::uint64_t tick) {
    // A row holds the times that snap to it: the nearest, a half rounding up.
    // Times past 2^32 (which vemra does not reach) are snapped by a division.
    const bool short_time = tick <= UINT32_MAX - UINT16_MAX;
    if (period_ && short_time) {
        add_by_table(run_, tick);
        return;
    }
    if (period_) {
        // Past the table's times, which later onsets are too: the rows of
        // the last onset from its place, and the plain way from here.
        for (std::size_t i = 0; i < grids.size(); ++i) onset_row_[i] = period_->row(run_.place, i);
        add_pending(run_);
        period_.reset();
    }
    const bool counts = run_.started && tick - run_.onset >= apart_;
    run_.pairs += static_cast<std::uint64_t>(counts);
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const std::uint64_t ticks = row_ticks_[i];
        const std::uint64_t row =
            short_time ? dividers_[i].divide(static_cast<std::uint32_t>(tick + ticks / 2))
                       : (tick + ticks / 2) / ticks;
        shared_[i] += static_cast<std::uint64_t>(counts && row == onset_row_[i]);
        onset_row_[i] = row;
    }
    run_.onset = tick;
    run_.started = true;
}

void onset_spacing::add_marked(std::uint64_t from, std::span<std::uint64_t> words) {
    auto tick_of = [from](std::size_t w, std::uint64_t bits) {
        return from + 64 * w + static_cast<std::uint64_t>(__builtin_ctzll(bits));
    };
    if (!period_ || from + 64 * words.size() > UINT32_MAX - UINT16_MAX) {
        for (std::size_t w = 0; w < words.size(); ++w) {
            for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) add(tick_of(w, bits));
            words[w] = 0;
        }
        return;
    }
    if (same_onset_ < 63) {
        add_marked_short(from, words);
        return;
    }
    // What changes is kept in a local, which the compiler keeps in
    // registers: the stores that clear the words could otherwise change it.
    run r = run_;
    // The ticks of a word after the last onset's spread, as a mask: the
    // times of an onset's spread are taken out of the bits at once, and
    // every bit left starts an onset. On a dense song, which times fall in
    // a spread follows no pattern, and a branch on each would often miss.
    auto after_spread = [this, &r](std::uint64_t word_tick) {
        const std::uint64_t first = r.onset + same_onset_ + 1;
        if (first <= word_tick) return ~std::uint64_t{0};
        return first - word_tick >= 64 ? 0 : ~std::uint64_t{0} << (first - word_tick);
    };
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::uint64_t word_tick = from + 64 * w;
        std::uint64_t bits = words[w];
        words[w] = 0;
        if (r.started) bits &= after_spread(word_tick);
        while (bits != 0) {
            add_by_table(r, tick_of(w, bits));
            bits &= after_spread(word_tick);
        }
    }
    run_ = r;
}

void onset_spacing::add_marked_short(std::uint64_t from, std::span<std::uint64_t> words) {
    // The first onset of all sets the place that the others go on from.
    std::size_t w = 0;
    if (!run_.started) {
        while (w < words.size() && words[w] == 0) ++w;
        if (w == words.size()) return;
        add_by_table(run_, from + 64 * w + static_cast<std::uint64_t>(__builtin_ctzll(words[w])));
    }
    add_pending(run_);
    // This loop is most of the first pass of a dense song. It goes in two
    // steps a chunk of words, each a loop of few steps an onset, with what
    // changes in registers:
    // - the onsets are found: an onset's spread is taken out of its word's
    //   bits from its own bit, so that each onset waits on the last one only
    //   to find the lowest bit, shift it, subtract and mask;
    // - then counted, with no branch: each onset's place in the period comes
    //   from its own tick, and it shares rows with the last onset only in
    //   the same period or the next (no row is longer than the period); the
    //   counts go a byte a grid into a word, added in every 255 onsets.
    // Taken together, the register pressure of the two would keep the
    // counts in memory, and a branch on the gaps would often miss.
    const row_period& table = *period_;
    const std::uint64_t period = table.length();
    const unsigned spread = static_cast<unsigned>(same_onset_) + 1;
    const std::uint64_t apart = apart_;
    constexpr std::size_t chunk_words = 64;
    std::array<std::uint32_t, chunk_words * 64> onsets;  // of a chunk, 16 KiB
    std::uint64_t onset = run_.onset;
    row_period::place place = run_.place;
    std::uint64_t rows = table.rows_at(place.at);
    std::uint64_t pairs = 0;
    while (w < words.size()) {
        const std::size_t end = std::min(words.size(), w + chunk_words);
        std::size_t found = 0;
        for (; w < end; ++w) {
            const std::uint64_t word_tick = from + 64 * w;
            std::uint64_t bits = words[w];
            words[w] = 0;
            // The bits of the last onset's spread, which may reach into this word.
            const std::uint64_t first = onset + spread;
            if (first > word_tick)
                bits &= first - word_tick >= 64 ? 0 : ~std::uint64_t{0} << (first - word_tick);
            if (bits == 0) continue;
            do {
                const std::uint64_t lowest = bits & (0 - bits);
                onsets[found++] = static_cast<std::uint32_t>(
                    word_tick + static_cast<std::uint64_t>(__builtin_ctzll(bits)));
                bits &= ~((lowest << spread) - lowest);
            } while (bits != 0);
            onset = onsets[found - 1];
        }
        for (std::size_t i = 0; i < found;) {
            const std::size_t stop = std::min(found, i + 255);
            std::uint64_t last = run_.onset;
            std::uint64_t pending = 0;
            for (; i < stop; ++i) {
                const std::uint32_t tick = onsets[i];
                const bool counts = tick - last >= apart;
                pairs += static_cast<std::uint64_t>(counts);
                const row_period::place here = table.place_of(tick);
                const std::uint64_t periods = here.period - place.period;
                // In the next period, its rows count on from the last one's.
                const std::uint64_t later = table.rows_at(
                    here.at + (period & (0 - static_cast<std::uint64_t>(periods == 1))));
                const std::uint64_t shared = row_period::shared_rows(rows, later) >> 7;
                pending += shared & (0 - static_cast<std::uint64_t>(counts && periods <= 1));
                rows = table.rows_at(here.at);
                place = here;
                last = tick;
            }
            run_.onset = last;
            run_.pending = pending;
            add_pending(run_);
        }
    }
    run_.pairs += pairs;
    run_.place = place;
}

std::uint32_t choose_grid(std::uint32_t division, const onset_spacing& spacing,
                          std::span<const time_signature> signatures) {
    // Rows of a fraction of a tick would drift against the beats.
    auto exact = [&](std::uint32_t grid) {
        return row_ticks(division, grid) > 0 && 4ull * division % grid == 0;
    };
    auto fits_bars = [&](std::uint32_t grid) {
        return std::all_of(signatures.begin(), signatures.end(),
                           [&](const time_signature& s) { return whole_bar(s, grid); });
    };
    bool any_fits = false;
    for (const std::uint32_t grid : grids) any_fits = any_fits || (exact(grid) && fits_bars(grid));

    std::uint32_t finest = grids.front();
    for (std::size_t i = 0; i < grids.size(); ++i) {
        const std::uint32_t grid = grids[i];
        if (!exact(grid) || (any_fits && !fits_bars(grid))) continue;
        if (spacing.shared(i) * 50 <= spacing.pairs()) return grid;
        finest = grid;
    }
    return finest;
}

}  // namespace vemra::midi
