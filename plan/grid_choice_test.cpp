// The grid chosen for songs of straight and triplet rhythms, pickups and played time.
#include "plan/grid_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vemra::midi {
namespace {

using ticks = std::vector<std::uint64_t>;

// `count` onsets `step` ticks apart from `from`.
ticks steps(std::uint64_t step, std::size_t count, std::uint64_t from = 0) {
    ticks out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(from + i * step);
    return out;
}

ticks joined(std::initializer_list<ticks> parts) {
    ticks out;
    for (const ticks& p : parts) out.insert(out.end(), p.begin(), p.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::uint32_t grid_of(std::uint32_t division, const ticks& notes,
                      const std::vector<time_signature>& signatures = {}) {
    onset_spacing spacing(division);
    for (const std::uint64_t t : notes) spacing.add(t);
    return choose_grid(division, spacing, signatures);
}

// Eighth notes at 480 ticks a quarter, as played: each up to 12 ticks early
// or late, and every fourth a chord whose notes spread over 8 ticks.
ticks played_eighths() {
    ticks out;
    std::uint32_t seed = 7;
    for (std::uint64_t i = 0; i < 256; ++i) {
        seed = seed * 1103515245u + 12345u;
        const auto jitter = static_cast<std::int64_t>((seed >> 16) % 25) - 12;
        const auto at =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(240 + i * 240) + jitter);
        out.push_back(at);
        if (i % 4 == 0) out.insert(out.end(), {at + 3, at + 8});
    }
    return out;
}

// Eighths at 96 ticks a quarter, with `extra` sixteenths slipped in between.
ticks eighths_with_sixteenths(std::size_t extra) {
    ticks out = steps(48, 400);
    for (std::size_t i = 0; i < extra; ++i) out.push_back(i * 48 * 20 + 24);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(grid_choice, coarsest_grid_that_keeps_the_onsets_apart) {
    struct case_ {
        std::string name;
        std::uint32_t division;
        ticks notes;
        std::vector<time_signature> signatures;
        std::uint32_t grid;
    };
    const case_ cases[] = {
        {"no notes", 96, {}, {}, 4},
        {"quarters", 96, steps(96, 64), {}, 4},
        {"eighths", 96, steps(48, 64), {}, 8},
        {"sixteenths", 96, steps(24, 64), {}, 16},
        {"thirty-seconds", 96, steps(12, 64), {}, 32},
        {"eighth triplets", 96, steps(32, 48), {}, 12},
        {"sixteenth triplets", 96, steps(16, 48), {}, 24},
        {"sixteenths, then sixteenth triplets",
         96,
         joined({steps(24, 32), steps(16, 24, 768)}),
         {},
         24},
        {"thirty-second triplets", 96, steps(8, 48), {}, 48},
        {"chords count once", 96, joined({steps(48, 64), steps(48, 64), steps(48, 64, 1)}), {}, 8},
        // The quarters alone would take 4, but the pickup is half a row there.
        {"pickup", 96, joined({{0}, steps(96, 32, 48)}), {{0, 1, 8}, {48, 4, 4}}, 8},
        {"3/8", 96, steps(96, 32), {{0, 3, 8}}, 8},
        {"played eighths", 480, played_eighths(), {}, 8},
        // Grace notes 20 ticks (less than a 64th) before each quarter.
        {"ornaments", 480, joined({steps(480, 32, 480), steps(480, 32, 460)}), {}, 4},
        {"1 in 100 share a row", 96, eighths_with_sixteenths(4), {}, 8},
        // Rows of a triplet eighth keep a lone sixteenth apart from the eighths beside it.
        {"5 in 100 share a row", 96, eighths_with_sixteenths(20), {}, 12},
        {"no grid keeps them apart", 96, steps(6, 64), {}, 48},
        // 12 would hold triplets, but its rows would be 33 1/3 ticks.
        {"rows of whole ticks", 100, {0, 33, 67, 100, 133, 167, 200, 233, 267}, {}, 16},
        {"no grid fits a bar of 1/64", 96, steps(96, 8), {{0, 1, 64}}, 4},
    };
    for (const case_& c : cases)
        EXPECT_EQ(grid_of(c.division, c.notes, c.signatures), c.grid) << c.name;
}

TEST(grid_choice, onsets_a_few_ticks_apart_are_one) {
    onset_spacing spacing(96);  // up to 2 ticks apart; 6 ticks make a 64th
    for (const std::uint64_t t : ticks{0, 0, 1, 2, 48, 50, 53, 96}) spacing.add(t);
    // Onsets 0, 48, 53 and 96: 53 is too close to 48 to count.
    EXPECT_EQ(spacing.pairs(), 2u);
    EXPECT_EQ(spacing.shared(0), 1u);  // 53 and 96 share row 96 on the quarter grid
}

TEST(grid_choice, shared_rows_are_those_of_the_division) {
    // Onsets a tick to many rows apart, counted by snapping each with a division.
    std::mt19937 random(5);
    for (const std::uint32_t division : {24u, 96u, 100u, 480u}) {
        ticks notes;
        std::uint64_t at = random() % 50;
        for (int i = 0; i < 3000; ++i) {
            notes.push_back(at);
            const std::uint32_t gaps[] = {1, 3, division / 8 + 1, division, 40 * division};
            at += gaps[random() % 5] + random() % 4;
        }
        onset_spacing spacing(division);
        for (const std::uint64_t t : notes) spacing.add(t);
        std::uint64_t pairs = 0;
        std::array<std::uint64_t, grids.size()> shared{};
        std::uint64_t onset = notes.front();
        for (std::size_t i = 1; i < notes.size(); ++i) {
            if (notes[i] <= onset + division / 48) continue;
            const bool counts = notes[i] - onset >= division / 16;
            pairs += counts;
            for (std::size_t g = 0; g < grids.size(); ++g) {
                const std::uint64_t r = row_ticks(division, grids[g]);
                if (counts && (onset + r / 2) / r == (notes[i] + r / 2) / r) ++shared[g];
            }
            onset = notes[i];
        }
        EXPECT_EQ(spacing.pairs(), pairs) << division;
        for (std::size_t g = 0; g < grids.size(); ++g)
            EXPECT_EQ(spacing.shared(g), shared[g]) << division << " " << grids[g];
    }
}

}  // namespace
}  // namespace vemra::midi
