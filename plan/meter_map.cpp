#include "plan/meter_map.hpp"

#include <algorithm>

namespace vemra::plan {

time_signature main_signature(std::span<const time_signature> signatures, std::uint64_t song_end) {
    // Each signature holds from its tick to the next one's; one followed by
    // another at the same tick never holds at all. The stretches of one
    // signature add up, wherever they are.
    struct total {
        time_signature signature;
        std::uint64_t ticks;
    };
    std::vector<total> totals;
    auto add = [&](const time_signature& s, std::uint64_t from, std::uint64_t to) {
        const std::uint64_t span = std::min(to, song_end) - std::min(from, song_end);
        for (total& t : totals) {
            if (t.signature.numerator == s.numerator && t.signature.denominator == s.denominator) {
                t.ticks += span;
                return;
            }
        }
        totals.push_back({s, span});
    };
    const std::uint64_t first = signatures.empty() ? song_end : signatures.front().tick;
    if (signatures.empty() || first > 0) add(default_signature, 0, first);
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        const std::uint64_t from = signatures[i].tick;
        const std::uint64_t to = i + 1 < signatures.size() ? signatures[i + 1].tick : song_end;
        if (i + 1 < signatures.size() && to == from) continue;
        add(signatures[i], from, std::max(from, to));
    }
    if (totals.empty()) return default_signature;
    const total* best = &totals.front();
    for (const total& t : totals)
        if (t.ticks > best->ticks) best = &t;
    return best->signature;
}

std::vector<std::uint32_t> counted_beats(const time_signature& signature) {
    if (signature.groups.size() > 1) return signature.groups;
    const std::uint32_t n = signature.numerator;
    const bool compound =
        n > 3 && n % 3 == 0 && (signature.denominator == 8 || signature.denominator == 16);
    if (!compound) return {};
    return {3};  // going round the bar
}

bool whole_bar(const time_signature& signature, std::uint32_t grid) {
    return std::uint64_t{signature.numerator} * grid % signature.denominator == 0;
}

std::uint32_t bar_rows(const time_signature& signature, std::uint32_t grid) {
    const std::uint64_t whole = std::uint64_t{signature.numerator} * grid;
    const std::uint64_t rows = (whole + signature.denominator / 2) / signature.denominator;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(rows, 1));
}

std::vector<vemra::bar_change> bar_changes(std::span<const time_signature> signatures,
                                           std::uint32_t grid, std::uint32_t whole_ticks) {
    std::vector<vemra::bar_change> changes{{0, bar_rows(default_signature, grid)}};
    for (const time_signature& s : signatures) {
        const auto row = static_cast<std::int64_t>((s.tick * grid + whole_ticks / 2) / whole_ticks);
        const std::uint32_t rows = bar_rows(s, grid);
        if (changes.back().row == row) {
            changes.back().rows = rows;
        } else {
            changes.push_back({row, rows});
        }
    }
    return changes;
}

}  // namespace vemra::plan
