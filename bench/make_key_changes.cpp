// Writes a format 0 Standard MIDI File of COUNT key changes (default 200,000),
// one a quarter note, each with a note: the keys go round five sharps, major
// and minor by turns, so that every change names its mode in the margin.
//
// Usage: vemra-keys-gen OUT.mid [COUNT]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/smf_bytes.hpp"

using namespace vemra::bench;

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vemra-keys-gen OUT.mid [COUNT]\n");
        return 2;
    }
    const unsigned long count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200000;
    bytes track;
    for (unsigned long i = 0; i < count; ++i) {
        // A quarter (96 ticks, one byte of delta under 128) after the last note.
        const std::uint8_t note = static_cast<std::uint8_t>(60 + i % 12);
        const std::uint8_t key[] = {static_cast<std::uint8_t>(i > 0 ? 96 : 0),
                                    0xFF,
                                    0x59,
                                    2,
                                    static_cast<std::uint8_t>(i % 5),
                                    static_cast<std::uint8_t>(i % 2),
                                    0,
                                    0x90,
                                    note,
                                    64,
                                    0,
                                    0x80,
                                    note,
                                    0};
        track.insert(track.end(), std::begin(key), std::end(key));
    }
    bytes file;
    put_header(file, 0, 1);
    put_track(file, std::move(track));
    return write_file(argv[1], file);
}
