// Writes a format 0 Standard MIDI File of COUNT key changes (default 200,000),
// one a quarter note, each with a note: the keys go round five sharps, major
// and minor by turns, so that every change names its mode in the margin.
//
// Usage: vemra-keys-gen OUT.mid [COUNT]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put_be(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    while (bytes-- > 0) out.push_back(static_cast<std::uint8_t>(value >> (8 * bytes)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vemra-keys-gen OUT.mid [COUNT]\n");
        return 2;
    }
    const unsigned long count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200000;
    std::vector<std::uint8_t> track;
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
    const std::uint8_t end[] = {0, 0xFF, 0x2F, 0};
    track.insert(track.end(), std::begin(end), std::end(end));

    std::vector<std::uint8_t> file;
    const std::string head = "MThd";
    file.insert(file.end(), head.begin(), head.end());
    put_be(file, 6, 4);
    put_be(file, 0, 2);
    put_be(file, 1, 2);
    put_be(file, 96, 2);
    const std::string tag = "MTrk";
    file.insert(file.end(), tag.begin(), tag.end());
    put_be(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
