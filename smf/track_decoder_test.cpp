// The track decoder's fast path for common events, held to the plain decoder
// on random tracks of sound and damaged events.
#include "smf/track_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vemra::smf {
namespace {

using bytes = std::vector<std::uint8_t>;

// Events of many forms, some of them broken, then maybe an end of track.
bytes random_track(std::mt19937& random) {
    auto pick = [&random](unsigned n) { return static_cast<std::uint8_t>(random() % n); };
    bytes t;
    const int count = 1 + pick(60);
    for (int i = 0; i < count; ++i) {
        switch (pick(12)) {
            case 0:  // a long delta time
                t.insert(t.end(), {static_cast<std::uint8_t>(0x80 | pick(4)), pick(128)});
                break;
            case 1:
                t.push_back(0);
                break;
            default:
                t.push_back(pick(128));
        }
        switch (pick(14)) {
            case 0:  // a meta event: text, lyric, signatures
                t.insert(t.end(), {0xFF, static_cast<std::uint8_t>(pick(2) == 0 ? 0x05 : 0x58), 2,
                                   pick(128), pick(8)});
                break;
            case 1:
                t.insert(t.end(), {0xF0, 2, 0x7E, 0xF7});
                break;
            case 2:  // a program change, with and without running status
                t.insert(t.end(), {static_cast<std::uint8_t>(0xC0 | pick(16)), pick(128)});
                break;
            case 3:  // a stray status or data byte
                t.push_back(static_cast<std::uint8_t>(pick(2) == 0 ? 0xF4 : 0x80 | pick(128)));
                break;
            case 4:
            case 5:
            case 6:  // running status
                t.insert(t.end(), {pick(128), pick(128)});
                break;
            default: {
                const std::uint8_t kinds[] = {0x80, 0x90, 0x90, 0xA0, 0xB0, 0xE0};
                t.insert(t.end(), {static_cast<std::uint8_t>(kinds[pick(6)] | pick(16)), pick(128),
                                   pick(8) == 0 ? static_cast<std::uint8_t>(0x80) : pick(128)});
            }
        }
    }
    if (pick(3) != 0) t.insert(t.end(), {0, 0xFF, 0x2F, 0});
    if (pick(4) == 0) t.insert(t.end(), {0, 0x90, 60, 64});  // after the end
    return t;
}

TEST(TrackDecoder, TheFastPathReadsWhatThePlainDecoderReads) {
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        const bytes track = random_track(random);
        const track_chunk chunk{0, track.size(), random() % 5 == 0};
        const unsigned extras = static_cast<unsigned>(random() % 4);
        track_decoder quick(track, chunk, extras, decoding::quick);
        track_decoder plain(track, chunk, extras, decoding::plain);
        track_event a, b;
        for (int n = 0;; ++n) {
            const bool more = quick.next(a);
            ASSERT_EQ(more, plain.next(b)) << i << " event " << n;
            if (!more) break;
            EXPECT_EQ(a.tick, b.tick);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.channel, b.channel);
            EXPECT_EQ(a.number, b.number);
            EXPECT_EQ(a.qualifier, b.qualifier);
            EXPECT_EQ(a.text_at, b.text_at);
            EXPECT_EQ(a.text_size, b.text_size);
        }
        ASSERT_EQ(quick.damage().has_value(), plain.damage().has_value()) << i;
        if (quick.damage()) {
            EXPECT_EQ(quick.damage()->what, plain.damage()->what) << i;
            EXPECT_EQ(quick.damage()->offset, plain.damage()->offset) << i;
        }
    }
}

}  // namespace
}  // namespace vemra::smf
