// Writes a large format 1 Standard MIDI File for the benchmark: NOTES notes (default
// 1,000,000) spread over TRACKS tracks (default 16), one channel per track, each note
// a note-on and a note-off with running status, deltas and pitches from a fixed
// pseudo-random sequence so every run makes the same file. In 3/4 time and, unless
// the last argument is "no-key", two flats.
//
// Usage: vemra-midi-gen OUT.mid [NOTES [TRACKS [no-key]]]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/smf_bytes.hpp"

using namespace vemra::bench;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5 || (argc == 5 && std::string(argv[4]) != "no-key")) {
        std::fprintf(stderr, "usage: vemra-midi-gen OUT.mid [NOTES [TRACKS [no-key]]]\n");
        return 2;
    }
    const bool key = argc < 5;
    const unsigned long notes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
    const unsigned tracks =
        argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 16;
    if (tracks < 1 || tracks > 16) {
        std::fprintf(stderr, "vemra-midi-gen: TRACKS must be 1 to 16\n");
        return 2;
    }
    bytes file;
    put_header(file, 1, tracks);

    std::uint32_t seed = 12345;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (unsigned t = 0; t < tracks; ++t) {
        bytes track;
        if (t == 0) {
            // 3/4 time and two flats at tick 0.
            const std::uint8_t signatures[] = {0, 0xFF, 0x58, 4,    3, 2,    24,
                                               8, 0,    0xFF, 0x59, 2, 0xFE, 0};
            track.insert(track.end(), std::begin(signatures), std::end(signatures) - (key ? 0 : 6));
        }
        const unsigned long count = notes / tracks + (t < notes % tracks ? 1 : 0);
        const std::uint8_t status = static_cast<std::uint8_t>(0x90 | t);
        track.push_back(0);
        track.push_back(status);
        for (unsigned long i = 0; i < count; ++i) {
            const std::uint8_t note = static_cast<std::uint8_t>(36 + random() % 60);
            if (i > 0) put_varlen(track, random() % 48);
            track.push_back(note);
            track.push_back(static_cast<std::uint8_t>(1 + random() % 127));
            put_varlen(track, 1 + random() % 96);
            track.push_back(note);
            track.push_back(0);  // velocity 0: note-off under the running status
        }
        put_track(file, std::move(track));
    }
    return write_file(argv[1], file);
}
