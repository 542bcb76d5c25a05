#include "midi/grace_notes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vemra::midi {
namespace {

// A note of one track at 96 ticks a quarter: a thirty-second is 12 ticks.
struct note {
    std::uint64_t tick;
    std::uint64_t length;  // 0: no note-off
    std::uint8_t key;
    std::uint8_t channel = 0;
};

// The grace notes found in a track of `notes`, as "key>main_tick" each.
std::string graces_of(const std::vector<note>& notes) {
    struct event {
        std::uint64_t tick;
        bool on;
        const note* n;
    };
    std::vector<event> events;
    for (const note& n : notes) {
        events.push_back({n.tick, true, &n});
        if (n.length > 0) events.push_back({n.tick + n.length, false, &n});
    }
    // Note-offs first at a tick, as a track writes them.
    std::stable_sort(events.begin(), events.end(), [](const event& a, const event& b) {
        return a.tick < b.tick || (a.tick == b.tick && !a.on && b.on);
    });
    plan::onset_phases phases(96);
    std::vector<grace_onset> list;
    found_graces found{phases, list, 0};
    grace_finder finder(96);
    for (const event& e : events) {
        if (e.on) {
            phases.add(e.tick);
            finder.strike(e.tick, e.n->channel, e.n->key, e.n->key, nullptr, found);
        } else {
            finder.release(e.tick, e.n->channel, e.n->key);
        }
    }
    finder.finish(found);
    std::string out;
    for (const grace_onset& g : list) {
        if (!out.empty()) out += ' ';
        out += std::to_string(g.key) + ">" + std::to_string(g.main_tick);
    }
    return out;
}

TEST(GraceNotes, AreShortNotesJustBeforeALongerOne) {
    struct grace_case {
        const char* name;
        std::vector<note> notes;
        const char* graces;
    };
    const grace_case cases[] = {
        {"played before the beat", {{0, 96, 60}, {182, 8, 64}, {192, 96, 62}}, "64>192"},
        {"on the beat, the main note after it",
         {{0, 96, 60}, {192, 7, 64}, {199, 89, 62}},
         "64>199"},
        {"two before a note",
         {{0, 96, 60}, {184, 4, 65}, {188, 4, 64}, {192, 96, 62}},
         "65>192 64>192"},
        {"before a chord", {{0, 96, 60}, {186, 6, 71}, {192, 96, 67}, {192, 96, 64}}, "71>192"},
        {"first of the song", {{0, 5, 64}, {6, 90, 62}}, "64>6"},
        {"on their own channels", {{0, 96, 60}, {186, 6, 71, 1}, {192, 96, 60}}, ""},
        // What is no ornament.
        {"a thirty-second, a rhythm", {{0, 84, 60}, {84, 12, 64}, {96, 96, 62}}, ""},
        {"a trill", {{0, 6, 60}, {6, 6, 62}, {12, 6, 60}, {18, 6, 62}, {24, 6, 60}}, ""},
        {"a fast run's end", {{0, 6, 60}, {6, 6, 62}, {12, 96, 64}}, ""},
        {"a strummed chord", {{0, 96, 48}, {3, 93, 52}, {6, 90, 55}}, ""},
        {"a note struck twice", {{0, 2, 48}, {2, 94, 48}}, ""},
        {"a chord before a note", {{0, 5, 64}, {0, 5, 67}, {6, 90, 62}}, ""},
        {"a main note let go at once", {{0, 5, 64}, {6, 5, 62}, {96, 96, 60}}, ""},
        {"a main note followed at once", {{0, 5, 64}, {6, 50, 62}, {14, 50, 60}}, ""},
        {"a short note held on", {{0, 0, 64}, {6, 90, 62}}, ""},
        {"too soon after the notes before",
         {{0, 96, 60}, {8, 96, 55}, {18, 5, 64}, {24, 90, 65}},
         ""},
    };
    for (const grace_case& c : cases) EXPECT_EQ(graces_of(c.notes), c.graces) << c.name;
}

TEST(GraceNotes, ANoteOffEndsTheEarliestNoteOfItsKey) {
    // A strum whose notes are struck again before the last strum's end: the
    // note-off after the new note ends the old one, and the new note sounds
    // on. Struck as a grace note while a note of its key sounds, the grace
    // note ends with the second note-off.
    EXPECT_EQ(graces_of({{0, 100, 64}, {96, 96, 64}, {99, 93, 60}}), "");
    EXPECT_EQ(graces_of({{0, 190, 64}, {186, 5, 64}, {192, 96, 62}}), "64>192");
    EXPECT_EQ(graces_of({{0, 200, 64}, {186, 5, 64}, {192, 96, 62}}), "");
}

TEST(GraceNotes, TheirPhasesAreTakenOutAndTheirMainNoteIsOneOfTwo) {
    plan::onset_phases phases(96);
    plan::onset_phases expected(96);
    std::vector<grace_onset> list;
    found_graces found{phases, list, 3};
    grace_finder finder(96);
    std::uint32_t record = 62;
    for (const auto& [tick, key] : {std::pair<std::uint64_t, std::uint8_t>{0, 60}, {186, 64}}) {
        phases.add(tick);
        finder.strike(tick, 2, key, key, key == 64 ? &record : nullptr, found);
        finder.release(tick + 5, 2, key);
    }
    phases.add(192);
    finder.strike(192, 2, 62, 62, nullptr, found);
    finder.finish(found);
    expected.add(0);
    expected.add_either(186, 192);
    EXPECT_TRUE(phases == expected);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (grace_onset{186, 192, 186, 191, 3, 2, 64, 64, true, 62, 62, false}));
    // The note kept is marked as a grace note.
    EXPECT_EQ(record, 62u | kept_notes::grace_bit);
}

}  // namespace
}  // namespace vemra::midi
