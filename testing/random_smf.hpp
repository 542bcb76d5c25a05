// Random Standard MIDI Files for the tests that hold a fast pass over the
// tracks to a plain one.
#pragma once

#include <random>
#include <vector>

#include "testing/smf_writer.hpp"

namespace vemra::test {

// The meta events scattered among the notes.
enum class random_meta { time_signatures, key_signatures };

// Tracks of random notes (velocity 0 among them) and signatures, each of its
// own density, with the other channel messages and system exclusive events
// among them, and runs of events under a running status: dense (deltas of 0 to 3), sparse (deltas
// up to the 28-bit limit, so ticks pass vemra's range), or in bursts of hundreds of events at one
// tick, so windows shrink and grow; some cut short by damage.
inline midi_bytes random_smf(std::mt19937& random, int track_count, unsigned most_events,
                             random_meta meta) {
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::vector<track_writer> tracks(static_cast<std::size_t>(track_count));
    for (track_writer& t : tracks) {
        int running = 0;  // the running status, where the last event set one
        const unsigned style = below(4);
        const unsigned events = below(most_events);
        for (unsigned i = 0; i < events; ++i) {
            std::uint32_t delta = 0;
            if (style == 0) delta = below(4);
            if (style == 1) delta = below(200);
            if (style == 2) delta = below(10) == 0 ? below(0x0FFFFFFF) : below(2000);
            if (style == 3) delta = below(300) == 0 ? below(5000) : 0;
            if (below(50) == 0) {
                if (meta == random_meta::time_signatures) {
                    t.time_signature(delta, 1 + static_cast<int>(below(12)),
                                     static_cast<int>(below(4)));
                } else {
                    t.key_signature(delta, static_cast<int>(below(13)) - 6);
                }
                running = 0;
            } else if (const unsigned form = below(20); form < 8 && running != 0) {
                // Data bytes under the running status: one for a program
                // or channel pressure message, else two.
                t.delta(delta).raw({static_cast<int>(below(128))});
                if ((running & 0xE0) != 0xC0) t.raw({static_cast<int>(below(128))});
            } else if (form < 12) {
                static constexpr int kinds[] = {0x80, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0};
                running = kinds[below(6)] | static_cast<int>(below(16));
                t.delta(delta).raw({running, static_cast<int>(below(128))});
                if ((running & 0xE0) != 0xC0) t.raw({static_cast<int>(below(128))});
            } else if (form == 12) {
                t.delta(delta).raw({0xF0, 3, 0x7E, static_cast<int>(below(128)), 0xF7});
                running = 0;
            } else {
                running = 0x90 | static_cast<int>(below(16));
                t.on(delta, (running & 0x0F) + 1, static_cast<int>(below(128)),
                     static_cast<int>(below(128)));
            }
        }
        if (below(8) == 0) {
            t.raw({0x90});  // damage: a status byte with no data before the end
        } else {
            t.end();
        }
    }
    return smf(1, tracks);
}

}  // namespace vemra::test
