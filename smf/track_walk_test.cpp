// The track walk, held to the track decoder it leaves uncommon events to:
// the same events at the same ticks, the same damage, read a span at a
// time with runs of every bound, on random tracks of sound and broken events
// of every form.
#include "smf/track_walk.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "smf/tick_scale.hpp"

namespace vemra::smf {
namespace {

using bytes = std::vector<std::uint8_t>;

bytes random_track(std::mt19937& random) {
    auto pick = [&random](unsigned n) { return static_cast<std::uint8_t>(random() % n); };
    auto data = [&] { return pick(16) == 0 ? static_cast<std::uint8_t>(0x80) : pick(128); };
    bytes t;
    // A status byte first, most of the time, as tracks have.
    if (pick(4) != 0) t.insert(t.end(), {0, static_cast<std::uint8_t>(0x90 | pick(16)), 60, 1});
    const int count = 1 + pick(80);
    for (int i = 0; i < count; ++i) {
        switch (pick(16)) {
            case 0:  // delta times of 2 to 5 bytes
                for (int n = 1 + pick(4); n > 0; --n) t.push_back(0x80 | pick(128));
                t.push_back(pick(128));
                break;
            case 1:
            case 2:
                t.push_back(0);
                break;
            default:
                t.push_back(pick(128));
        }
        switch (pick(20)) {
            case 0: {  // a meta event: signatures, texts, others, some long
                const std::uint8_t types[] = {0x58, 0x59, 0x01, 0x05, 0x03, 0x51, 0x2F};
                const unsigned length = pick(8) == 0 ? 130 : pick(5);
                t.insert(t.end(), {0xFF, types[pick(7)]});
                if (length >= 128) t.push_back(0x81);
                t.push_back(static_cast<std::uint8_t>(length & 0x7Fu));
                for (unsigned n = 0; n < length; ++n) t.push_back(pick(256));
                break;
            }
            case 1: {  // sysex, short and long
                const unsigned length = pick(4) == 0 ? 200 : pick(4);
                t.push_back(pick(2) == 0 ? 0xF0 : 0xF7);
                if (length >= 128) t.push_back(0x81);
                t.push_back(static_cast<std::uint8_t>(length & 0x7Fu));
                for (unsigned n = 0; n < length; ++n) t.push_back(pick(128));
                break;
            }
            case 2:  // program change and channel pressure, with their status
                t.insert(
                    t.end(),
                    {static_cast<std::uint8_t>((pick(2) == 0 ? 0xC0 : 0xD0) | pick(16)), data()});
                break;
            case 3:  // a stray status byte
                t.push_back(static_cast<std::uint8_t>(pick(2) == 0 ? 0xF4 : 0xF9));
                break;
            case 4:
            case 5: {
                const std::uint8_t kinds[] = {0x80, 0x90, 0x90, 0xA0, 0xB0, 0xE0};
                t.insert(t.end(),
                         {static_cast<std::uint8_t>(kinds[pick(6)] | pick(16)), data(), data()});
                break;
            }
            default: {  // a run under the running status, of a message of one or two data bytes
                t.insert(t.end(), {data(), data()});
                for (int n = pick(40); n > 0; --n)
                    t.insert(t.end(),
                             {pick(8), pick(128), pick(3) == 0 ? std::uint8_t{0} : pick(128)});
            }
        }
    }
    switch (pick(8)) {
        case 0:
            break;  // no end
        case 1:
            t.insert(t.end(), {0, 0xFF, 0x2F, 0, 0, 0x90, 60, 64});  // a note after the end
            break;
        case 2:
            t.insert(t.end(), {0, 0xFF, 0x2F, 0, 0, 0});  // padding
            break;
        case 3:
            t.insert(t.end(), {0, 0xFF, 0x2F, 0, 'M', 'T', 'r', 'k'});
            break;
        default:
            t.insert(t.end(), {0, 0xFF, 0x2F, 0});
    }
    return t;
}

struct seen {
    std::uint64_t tick;
    track_event::kind_type kind;
    std::uint8_t channel, a, b;
    std::size_t text_at;
    std::uint32_t text_size;
    bool operator==(const seen&) const = default;
};

// What the event says: a note-on or note-off its channel, note and
// velocity, a signature its two bytes, a text where it is.
seen of(const track_event& e, std::uint64_t tick) {
    const bool note = e.kind == track_event::note_on || e.kind == track_event::note_off;
    const bool words = e.kind == track_event::lyric || e.kind == track_event::text ||
                       e.kind == track_event::marker || e.kind == track_event::tempo;
    return {tick,
            e.kind,
            note ? e.channel : std::uint8_t{0},
            words ? std::uint8_t{0} : e.number,
            words ? std::uint8_t{0} : e.qualifier,
            words ? e.text_at : 0,
            words ? e.text_size : 0};
}

void PrintTo(const seen& s, std::ostream* out) {
    *out << "{tick " << s.tick << ", kind " << int{s.kind} << ", channel " << int{s.channel} << ", "
         << int{s.a} << ", " << int{s.b} << ", text " << s.text_at << "+" << s.text_size << "}";
}

TEST(TrackWalk, ReadsWhatTheTrackDecoderReads) {
    std::mt19937 random(23);
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        const bytes track = random_track(random);
        // The chunk may start after other bytes, as tracks in a file do.
        const std::size_t begin = random() % 3;
        bytes file(begin, 0x90);
        file.insert(file.end(), track.begin(), track.end());
        const track_chunk chunk{begin, file.size(), random() % 5 == 0};
        const unsigned extras_of[] = {no_extras, texts, note_offs, note_offs | texts};
        const unsigned extras = extras_of[random() % 4];
        // Runs unbounded, or bounded to a few bytes now and then.
        const bool bounded = random() % 2 == 0;

        std::vector<seen> expected;
        track_decoder decoder(file, chunk, extras);
        for (track_event e; decoder.next(e);) expected.push_back(of(e, e.tick));

        std::vector<seen> read;
        track_walk walk(file, chunk, extras);
        std::uint64_t to = 0, next = 0;
        do {
            // Spans of every size, and calls that read nothing.
            to += random() % 4 == 0 ? 0 : random() % 300;
            if (random() % 20 == 0) to = next;
            next = walk.read_until(
                to, [&] { return bounded ? static_cast<std::size_t>(random() % 40) : SIZE_MAX; },
                [&](std::uint64_t tick, std::uint32_t status, std::uint32_t note, bool on,
                    std::uint32_t velocity) {
                    ASSERT_LT(tick, to);
                    // A note-off is a message of 0x80, or 0x90 not on.
                    const bool off = (status & 0xE0u) == 0x80u && !on;
                    if (!on && !(off && (extras & note_offs) != 0)) return;
                    track_event e;
                    e.kind = on ? track_event::note_on : track_event::note_off;
                    e.channel = static_cast<std::uint8_t>(status & 0x0Fu);
                    e.number = static_cast<std::uint8_t>(note);
                    e.qualifier = static_cast<std::uint8_t>(velocity);
                    read.push_back(of(e, tick));
                },
                [&](const track_event& e) {
                    ASSERT_LT(e.tick, to);
                    ASSERT_NE(e.kind, track_event::note_on);
                    read.push_back(of(e, e.tick));
                });
            if (next != track_walk::ended) {
                ASSERT_GE(next, to);
                if (read.size() < expected.size()) {
                    ASSERT_LE(next, expected[read.size()].tick);
                }
            }
        } while (next != track_walk::ended);
        EXPECT_EQ(read, expected);
        ASSERT_EQ(walk.damage().has_value(), decoder.damage().has_value());
        if (decoder.damage()) {
            EXPECT_EQ(walk.damage()->what, decoder.damage()->what);
            EXPECT_EQ(walk.damage()->offset, decoder.damage()->offset);
        }
    }
}

// The first file tick at or past a score tick, against scaling every tick
// near it, for divisions that scale and one that does not.
TEST(TrackWalk, FirstTickAtAScoreTick) {
    for (const std::uint32_t division : {96u, 9000u, 9600u, 28000u}) {
        const tick_scale scale(division);
        for (std::uint64_t to : {0ull, 1ull, 2ull, 4799ull, 65536ull, 1000003ull}) {
            const std::uint64_t first = scale.first_at(to);
            EXPECT_GE(scale(first), to) << division << " " << to;
            if (first > 0) {
                EXPECT_LT(scale(first - 1), to) << division << " " << to;
            }
        }
    }
}

}  // namespace
}  // namespace vemra::smf
