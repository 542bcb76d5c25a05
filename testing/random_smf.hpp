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
// own density: dense (deltas of 0 to 3), sparse (deltas up to the 28-bit
// limit, so ticks pass vemra's range), or in bursts of hundreds of events at
// one tick, so windows shrink and grow; some cut short by damage.
inline midi_bytes random_smf(std::mt19937& random, int track_count, unsigned most_events,
                             random_meta meta) {
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::vector<track_writer> tracks(static_cast<std::size_t>(track_count));
    for (track_writer& t : tracks) {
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
            } else {
                t.on(delta, 1 + static_cast<int>(below(16)), static_cast<int>(below(128)),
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
