#include "plan/bar_offset.hpp"

#include <algorithm>
#include <numeric>

namespace vemra::plan {

std::optional<lead_in_meter> lead_in_question(const song_summary& facts, std::uint32_t division) {
    if (facts.first_pitched == UINT64_MAX || division == 0) return std::nullopt;
    lead_in_meter m;
    m.division = division;
    if (!facts.signatures.empty()) {
        const time_signature& s = facts.signatures.front();
        for (const time_signature& other : facts.signatures)
            if (other.numerator != s.numerator || other.denominator != s.denominator)
                return std::nullopt;
        m.origin = s.tick;
        m.beats = s.numerator;
        m.denominator = s.denominator;
    }
    // In beats times 4 x division: beats are whole numbers of `whole`.
    const std::uint64_t whole = 4ull * division;
    if (facts.first_pitched < m.origin) return std::nullopt;
    const std::uint64_t lead = (facts.first_pitched - m.origin) * m.denominator;
    if (lead < whole || lead % (whole * m.beats) == 0) return std::nullopt;
    const std::uint64_t off = lead % whole;
    if (8 * std::min(off, whole - off) > whole) return std::nullopt;  // not on a beat
    m.start_beat = static_cast<std::uint32_t>((lead + whole / 2) / whole % m.beats);
    if (m.start_beat == 0) return std::nullopt;
    const std::uint64_t length = (facts.last_pitched - facts.first_pitched) * m.denominator;
    if (length < 4 * whole * m.beats) return std::nullopt;  // too short to tell
    // The median: the middle note of all, sorted by number (the upper of two).
    const std::uint64_t notes =
        std::accumulate(facts.numbers.begin(), facts.numbers.end(), std::uint64_t{0});
    std::uint64_t below = 0;
    for (std::size_t n = 0; n < facts.numbers.size(); ++n) {
        below += facts.numbers[n];
        if (below > notes / 2) {
            m.median = static_cast<std::uint8_t>(n);
            break;
        }
    }
    return m;
}

void accent_weights::add(std::uint64_t tick, std::uint8_t number, std::uint8_t velocity,
                         std::uint64_t duration) {
    if (tick < meter_.origin) return;
    const std::uint64_t whole = 4ull * meter_.division;
    const std::uint64_t at = (tick - meter_.origin) * meter_.denominator;
    const std::uint64_t off = at % whole;
    if (8 * std::min(off, whole - off) > whole) return;
    const std::uint64_t beat = (at + whole / 2) / whole % meter_.beats;
    const std::uint64_t bar = whole * meter_.beats;
    const std::uint64_t weight = std::uint64_t{velocity} *
                                 std::min(duration * meter_.denominator, bar) *
                                 (number < meter_.median ? 2 : 1);
    weights_[beat] += weight;
}

std::uint32_t lead_in_beats(const lead_in_meter& meter, std::span<const std::uint64_t> accents) {
    if (accents.size() != meter.beats || accents.empty()) return 0;
    std::size_t best = 0;
    for (std::size_t b = 1; b < accents.size(); ++b)
        if (accents[b] > accents[best]) best = b;
    if (best != meter.start_beat) return 0;
    // At least 1.5 times the accents on the file's bar lines.
    if (2 * accents[best] < 3 * accents[0]) return 0;
    return meter.start_beat;
}

}  // namespace vemra::plan
