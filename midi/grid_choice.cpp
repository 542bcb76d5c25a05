#include "midi/grid_choice.hpp"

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
    // This loop is most of the first pass of a dense song, and each onset
    // costs it a handful of steps:
    // - an onset's spread is taken out of its word's bits from its own bit:
    //   the bits from the lowest set one to `spread` past it, so that each
    //   onset waits on the last one only to find the lowest bit, shift it,
    //   subtract and mask;
    // - the place in the period goes on from the last onset's by the gap
    //   between them, where it is shorter than the period (as most are),
    //   rather than by a division; a longer gap shares no row with the last
    //   onset on any grid;
    // - the pending counts are added in before a word whose onsets (64 at
    //   most) could take them past 255.
    // What changes is kept in locals, which the compiler keeps in registers:
    // the stores that clear the words could otherwise change it.
    const row_period& table = *period_;
    const std::uint64_t period = table.length();
    const unsigned spread = static_cast<unsigned>(same_onset_) + 1;
    const std::uint64_t apart = apart_;
    std::uint64_t onset = run_.onset;
    std::uint64_t at = run_.place.at;
    std::uint64_t rows = table.rows_at(at);
    std::uint64_t pairs = 0;
    std::uint64_t pending = run_.pending;
    unsigned pending_onsets = run_.pending_onsets;
    for (; w < words.size(); ++w) {
        if (pending_onsets > 255 - 64) {
            run_.pending = pending;
            add_pending(run_);
            pending = 0;
            pending_onsets = 0;
        }
        const std::uint64_t word_tick = from + 64 * w;
        std::uint64_t bits = words[w];
        words[w] = 0;
        // The bits of the last onset's spread, which may reach into this word.
        const std::uint64_t first = onset + same_onset_ + 1;
        if (first > word_tick)
            bits &= first - word_tick >= 64 ? 0 : ~std::uint64_t{0} << (first - word_tick);
        while (bits != 0) {
            const std::uint64_t lowest = bits & (0 - bits);
            const std::uint64_t tick =
                word_tick + static_cast<std::uint64_t>(__builtin_ctzll(bits));
            const std::uint64_t gap = tick - onset;
            const bool counts = gap >= apart;
            pairs += static_cast<std::uint64_t>(counts);
            if (gap < period) {
                // The place, and its rows, counted on from the last onset's
                // period.
                const std::uint64_t ahead = at + gap;
                const std::uint64_t shared =
                    row_period::shared_rows(rows, table.rows_at(ahead)) >> 7;
                pending += counts ? shared : 0;
                at = ahead >= period ? ahead - period : ahead;
                rows = table.rows_at(at);
            } else {
                at = table.place_of(static_cast<std::uint32_t>(tick)).at;
                rows = table.rows_at(at);
            }
            ++pending_onsets;
            onset = tick;
            bits &= ~((lowest << spread) - lowest);
        }
    }
    run_.pairs += pairs;
    run_.pending = pending;
    run_.pending_onsets = pending_onsets;
    run_.onset = onset;
    run_.place = table.place_of(static_cast<std::uint32_t>(onset));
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
