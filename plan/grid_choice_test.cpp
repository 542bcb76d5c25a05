// The grid chosen for songs of straight, triplet and swung rhythms, strummed
// chords, pickups and music played in without a grid.
#include "plan/grid_choice.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace vemra::plan {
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
                      const std::vector<time_signature>& signatures = {}, bool whole = false) {
    onset_phases phases(division);
    for (const std::uint64_t t : notes) phases.add(t);
    return choose_grid(division, phases, signatures, whole);
}

// `count` pseudo-random offsets from -spread to spread, from `seed`.
std::vector<std::int64_t> jitter(std::size_t count, std::int64_t spread, std::uint32_t seed) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(static_cast<std::int64_t>((seed >> 16) % (2 * spread + 1)) - spread);
    }
    return out;
}

// Onsets `step` ticks apart from `from`, each moved by up to `spread` ticks.
ticks played(std::uint64_t step, std::size_t count, std::int64_t spread, std::uint64_t from) {
    ticks out;
    const auto moves = jitter(count, spread, 7);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(
            static_cast<std::uint64_t>(static_cast<std::int64_t>(from + i * step) + moves[i]));
    std::sort(out.begin(), out.end());
    return out;
}

// Chords of three notes on every quarter, strummed: 0, 19 and 38 ticks late.
ticks strummed_quarters() {
    ticks out;
    for (std::uint64_t i = 0; i < 64; ++i)
        for (const std::uint64_t late : {0u, 19u, 38u}) out.push_back(192 + i * 192 + late);
    return out;
}

// Swung eighths at 96 a quarter: on the beat and two thirds of it after.
ticks swung_eighths() {
    ticks out;
    for (std::uint64_t i = 0; i < 64; ++i) out.insert(out.end(), {i * 96, i * 96 + 64});
    return out;
}

// Eighths at 96 ticks a quarter, with `extra` sixteenths slipped in between.
ticks eighths_with_sixteenths(std::size_t extra) {
    ticks out = steps(48, 400);
    for (std::size_t i = 0; i < extra; ++i) out.push_back(i * 48 * 20 + 24);
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GridChoice, CoarsestGridOnWhichTheNotesLieNearARowLine) {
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
        {"straight eighths and eighth triplets",
         96,
         joined({steps(48, 32), steps(32, 24, 1536)}),
         {},
         24},
        {"thirty-second triplets", 96, steps(8, 48), {}, 48},
        {"swung eighths", 96, swung_eighths(), {}, 12},
        // The strum spreads a chord over 38 ticks, under a fifth of a quarter.
        {"strummed quarters", 192, strummed_quarters(), {}, 4},
        {"eighths played up to 12 ticks off", 480, played(240, 256, 12, 240), {}, 8},
        // Half a row off on 8 for 1 note in 100: slop; for 5 in 100: rhythm.
        {"1 in 100 sixteenths", 96, eighths_with_sixteenths(4), {}, 8},
        {"5 in 100 sixteenths", 96, eighths_with_sixteenths(20), {}, 16},
        // Played in with no grid: 8, 12 or 16, whichever moves the fewest notes.
        {"played in, nearest sixteenths", 480, played(120, 400, 40, 0), {}, 16},
        // The quarters alone would take 4, but the pickup is half a row there.
        {"pickup", 96, joined({{0}, steps(96, 32, 48)}), {{0, 1, 8}, {48, 4, 4}}, 8},
        {"3/8", 96, steps(96, 32), {{0, 3, 8}}, 8},
        {"no grid fits a bar of 1/64", 96, steps(96, 8), {{0, 1, 64}}, 4},
        // Triplets at a division that 3 does not divide: rows of 256/3 ticks.
        {"triplets at 256", 256, {0, 85, 171, 256, 341, 427, 512, 597, 683, 768}, {}, 12},
    };
    for (const case_& c : cases)
        EXPECT_EQ(grid_of(c.division, c.notes, c.signatures), c.grid) << c.name;
}

TEST(GridChoice, WholeTickRowsForVemra) {
    // The same triplets, for vemra, which takes rows of whole ticks only:
    // the same choice among 4, 8, 16 and 32, 48 and 12 being fractions. On
    // none of them do the triplets lie near a row line; 8 and 16 move as many.
    const ticks triplets{0, 85, 171, 256, 341, 427, 512, 597, 683, 768};
    EXPECT_EQ(grid_of(256, triplets, {}, true), 8u);
    EXPECT_EQ(grid_of(96, steps(32, 48), {}, true), 12u);
    // At 1 tick a quarter no grid finer than 4 has rows of a tick.
    EXPECT_EQ(grid_of(1, steps(1, 20), {}, false), 4u);
}

TEST(GridChoice, MovedNotesAreThoseOfThePlainDistance) {
    // Onsets anywhere, measured against row lines of 4 x division / grid
    // ticks as fractions.
    std::mt19937 random(5);
    for (const std::uint32_t division : {24u, 89u, 96u, 100u, 256u, 480u}) {
        onset_phases phases(division);
        ticks notes;
        for (int i = 0; i < 2000; ++i) notes.push_back(random() % (1u << 24));
        for (const std::uint64_t t : notes) phases.add(t);
        for (const std::uint32_t grid : grids) {
            std::uint64_t near = 0, far = 0;
            for (const std::uint64_t t : notes) {
                // Distance in rows: |t x grid / whole - nearest integer|, in doubles.
                const double rows = static_cast<double>(t) * grid / (4.0 * division);
                const double off = std::abs(rows - std::round(rows));
                near += off > 0.2 + 1e-9;
                far += off > 0.3 + 1e-9;
            }
            const onset_phases::moved m = phases.moved_on(grid);
            EXPECT_EQ(m.near, near) << division << " " << grid;
            EXPECT_EQ(m.far, far) << division << " " << grid;
        }
        EXPECT_EQ(phases.notes(), notes.size());
    }
}

TEST(GridChoice, ANoteAtEitherOfTwoOnsetsCountsAtTheNearer) {
    // Eighths at 96 ticks a quarter, eight of them struck 12 ticks late,
    // as after a grace note played on the beat: moved on every grid, or on
    // none where the note may stand at its grace note's onset too.
    const ticks eighths = steps(48, 100);
    for (const bool either : {false, true}) {
        onset_phases phases(96);
        for (std::size_t i = 0; i < eighths.size(); ++i) {
            if (i % 12 != 5) {
                phases.add(eighths[i]);
            } else if (either) {
                phases.add_either(eighths[i], eighths[i] + 12);
            } else {
                phases.add(eighths[i] + 12);
            }
        }
        EXPECT_EQ(phases.notes(), 100u);
        EXPECT_EQ(phases.moved_on(8).near, either ? 0u : 8u);
        EXPECT_EQ(phases.moved_on(16).far, either ? 0u : 8u);
        EXPECT_EQ(choose_grid(96, phases, {}, true), either ? 8u : 32u);
    }
    // Where both lie off the row lines, the nearer counts.
    onset_phases phases(96);
    phases.add_either(20, 30);
    EXPECT_EQ(phases.moved_on(8).near, 1u);  // 20 of 48 off: moved
    EXPECT_EQ(phases.moved_on(16).far, 0u);  // 4 of 24 off: near a line
    onset_phases same(96);
    same.add_either(30, 20);
    EXPECT_TRUE(phases == same);
}

}  // namespace
}  // namespace vemra::plan

namespace vemra::plan {
namespace {

TEST(LateGrid, ASongAllAFewTicksLateIsGriddedFromItsFirstNote) {
    struct late_case {
        const char* name;
        std::uint32_t division;
        std::vector<std::uint64_t> notes;
        late_grid chosen;
    };
    auto from = [](std::uint64_t first, std::uint64_t step, std::size_t count) {
        std::vector<std::uint64_t> out;
        for (std::size_t i = 0; i < count; ++i) out.push_back(first + i * step);
        return out;
    };
    std::vector<std::uint64_t> mixed = from(20, 48, 64);
    mixed.push_back(10);  // one note on time: the first is 10 late, the rest 20
    std::sort(mixed.begin(), mixed.end());
    const late_case cases[] = {
        {"sixteenths on time", 192, from(0, 48, 32), {16, 0}},
        {"sixteenths 20 ticks late", 192, from(20, 48, 32), {16, 20}},
        {"eighths a thirty-second late", 96, from(12, 48, 32), {8, 12}},
        // A pickup of a sixteenth is on time on sixteenths.
        {"eighths after a sixteenth", 96, from(24, 48, 32), {16, 0}},
        // Half a row late is the offbeat of a finer grid; more than a
        // thirty-second late is no delay.
        {"half a sixteenth late", 192, from(24, 48, 32), {32, 0}},
        {"quarters 20 ticks late", 96, from(20, 96, 32), {16, 0}},
        // Too few notes to tell.
        {"a few notes", 192, from(20, 48, late_notes - 1), {32, 0}},
        {"a first note apart", 192, mixed, {32, 0}},
    };
    for (const late_case& c : cases) {
        onset_phases phases(c.division);
        for (const std::uint64_t t : c.notes) phases.add(t);
        const late_grid got = choose_late_grid(c.division, phases, {}, false, c.notes.front());
        EXPECT_EQ(got.grid, c.chosen.grid) << c.name;
        EXPECT_EQ(got.delay, c.chosen.delay) << c.name << " on " << got.grid;
        // Without a first note, never late.
        EXPECT_EQ(choose_late_grid(c.division, phases, {}, false, UINT64_MAX).delay, 0u) << c.name;
    }
}

TEST(LateGrid, StrummedMusicLateIsLaidFromItsFirstNoteWhereThatMovesHalfAsMany) {
    // Sixteenths at 192 ticks a quarter, each a chord strummed over 11
    // ticks: no grid holds them all. 20 ticks late, the grid and rows are
    // those of the song on time.
    auto strummed = [](std::uint64_t late) {
        ticks out;
        for (std::uint64_t i = 0; i < 64; ++i)
            for (const std::uint64_t strum : {0u, 2u, 4u, 11u})
                out.push_back(192 + late + 48 * i + strum);
        return out;
    };
    auto chosen = [](const ticks& notes) {
        onset_phases phases(192);
        for (const std::uint64_t t : notes) phases.add(t);
        return choose_late_grid(192, phases, {}, false, notes.front());
    };
    const late_grid on_time = chosen(strummed(0));
    EXPECT_EQ(on_time.delay, 0u);
    const late_grid late = chosen(strummed(20));
    EXPECT_EQ(late.grid, on_time.grid);
    EXPECT_EQ(late.delay, 20u);
    // Played in, up to 12 ticks off, the first note too: not late.
    for (const std::uint64_t from : {192u, 200u, 230u})
        EXPECT_EQ(chosen(played(48, 256, 12, from)).delay, 0u) << from;
}

}  // namespace
}  // namespace vemra::plan
