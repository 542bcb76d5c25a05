// Songs for tests: tracks of notes and meta events at absolute ticks, and
// random songs of several tracks, with chords, drums and played times off the
// grid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/smf_writer.hpp"

namespace vemra::test {

// A track of notes at absolute ticks: {tick, channel, note, length}.
struct timed_note {
    std::uint32_t tick;
    int channel;
    int note;
    std::uint32_t length;
};

// An event of a track at its absolute tick. At one tick events go by
// `order` (meta events 0, note-offs 1, note-ons 2), and as they are given
// where that is the same.
struct timed_event {
    std::uint32_t tick;
    int order;
    midi_bytes bytes;
};

// A track of `events`, each written with the delta from the one before, that
// ends at tick `end` or with its last event, whichever is later.
inline track_writer track_of_events(std::vector<timed_event> events, std::uint32_t end = 0) {
    std::stable_sort(events.begin(), events.end(), [](const timed_event& a, const timed_event& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.order < b.order);
    });
    track_writer t;
    std::uint32_t at = 0;
    for (const timed_event& e : events) {
        t.delta(e.tick - at);
        for (const std::uint8_t b : e.bytes) t.raw({b});
        at = e.tick;
    }
    return t.end(end > at ? end - at : 0);
}

inline track_writer track_of(std::vector<timed_note> notes,
                             std::vector<std::pair<std::uint32_t, midi_bytes>> metas = {}) {
    std::vector<timed_event> events;
    for (const auto& [tick, meta] : metas) events.push_back({tick, 0, meta});
    for (const timed_note& n : notes) {
        events.push_back({n.tick,
                          2,
                          {static_cast<std::uint8_t>(0x90 | (n.channel - 1)),
                           static_cast<std::uint8_t>(n.note), 64}});
        events.push_back({n.tick + n.length,
                          1,
                          {static_cast<std::uint8_t>(0x80 | (n.channel - 1)),
                           static_cast<std::uint8_t>(n.note), 0}});
    }
    return track_of_events(std::move(events));
}

inline midi_bytes meta(int type, const midi_bytes& data) {
    midi_bytes out{0xFF, static_cast<std::uint8_t>(type)};
    append(out, varlen(static_cast<std::uint32_t>(data.size())));
    append(out, data);
    return out;
}
inline midi_bytes time_sig(int numerator, int power) {
    return meta(0x58,
                {static_cast<std::uint8_t>(numerator), static_cast<std::uint8_t>(power), 24, 8});
}
inline midi_bytes key_sig(int sharps, bool minor = false) {
    return meta(0x59, {static_cast<std::uint8_t>(sharps), static_cast<std::uint8_t>(minor)});
}
// A set tempo of `micros` microseconds a quarter note.
inline midi_bytes tempo(std::uint32_t micros) {
    return meta(0x51, {static_cast<std::uint8_t>(micros >> 16),
                       static_cast<std::uint8_t>(micros >> 8), static_cast<std::uint8_t>(micros)});
}
inline midi_bytes text(int type, std::string_view words) {
    return meta(type, midi_bytes(words.begin(), words.end()));
}

// A song of notes on a grid of `step` ticks with chords, drums and a few
// played times off the grid: in one meter and one key, or with `changes`,
// in several, with words; with `graces`, grace notes before some notes.
inline midi_bytes random_song(std::mt19937& random, bool changes, bool graces = false) {
    auto pick = [&random](unsigned n) { return static_cast<std::uint32_t>(random() % n); };
    const int divisions[] = {24, 96, 120, 192, 480, 960};
    const int division = divisions[pick(6)];
    const std::pair<int, int> meters[] = {{4, 2}, {3, 2}, {6, 3}, {2, 1}, {5, 3}, {7, 3}};
    const auto [numerator, power] = meters[pick(6)];
    const int steps[] = {division, division / 2, division / 3, division / 4, division / 6};
    std::vector<std::pair<std::uint32_t, midi_bytes>> metas{{0, time_sig(numerator, power)}};
    if (pick(3) != 0) metas.push_back({0, key_sig(static_cast<int>(pick(15)) - 7)});
    if (changes) {
        // Later signatures and words, at times on and off the grid.
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t at = pick(4000);
            metas.push_back({at, pick(2) == 0 ? time_sig(1 + static_cast<int>(pick(7)),
                                                         static_cast<int>(pick(4)))
                                              : key_sig(static_cast<int>(pick(15)) - 7)});
            metas.push_back(
                {at + pick(50), text(pick(3) == 0 ? 0x01 : 0x05, pick(2) == 0 ? "la " : "di")});
        }
        std::stable_sort(metas.begin(), metas.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    std::vector<track_writer> tracks{track_of({}, metas)};
    const auto count = 1 + pick(3);
    for (unsigned t = 0; t < count; ++t) {
        const int step = std::max(1, steps[pick(5)]);
        std::vector<timed_note> notes;
        std::uint32_t tick = static_cast<std::uint32_t>(pick(4)) * static_cast<std::uint32_t>(step);
        for (int i = 0; i < 40; ++i) {
            const int channel = pick(8) == 0 ? 10 : 1 + static_cast<int>(t);
            const std::uint32_t played = pick(10) == 0 ? tick + pick(5) : tick;
            // Now and then a grace note played just before a note, or on
            // its beat with the note just after it.
            const std::uint32_t grace = graces && pick(4) == 0 ? 1 + pick(30) : 0;
            if (grace > 0 && played >= grace)
                notes.push_back({played - grace, channel, static_cast<int>(pick(128)),
                                 pick(2) == 0 ? grace : 1 + pick(grace)});
            notes.push_back({played, channel, static_cast<int>(pick(128)), 1 + pick(200)});
            if (pick(4) != 0) tick += static_cast<std::uint32_t>(step) * (1 + pick(3));
        }
        // With changes, signatures in the note tracks too, some at the ticks
        // of those in the first track.
        std::vector<std::pair<std::uint32_t, midi_bytes>> own;
        if (changes)
            own.push_back(
                {pick(2) == 0 ? metas[pick(static_cast<unsigned>(metas.size()))].first : pick(4000),
                 pick(2) == 0 ? key_sig(static_cast<int>(pick(13)) - 6) : time_sig(3, 2)});
        tracks.push_back(track_of(notes, own));
    }
    return smf(1, tracks, division);
}

}  // namespace vemra::test
