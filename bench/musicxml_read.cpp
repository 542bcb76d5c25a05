// Reads a MusicXML score as vemra-midi will, in-process, and says what it
// found: the reading that bench/musicxml times against xmllint's parse.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "musicxml/read_score.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vemra-musicxml-read FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const vemra::musicxml::read_result r = vemra::musicxml::read_score(bytes);
    if (r.status == vemra::musicxml::read_status::unreadable) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 2;
    }
    std::printf("%zu parts, %zu measures, %zu notes, division %u\n", r.score.parts.size(),
                r.score.measures.size(), r.score.notes.size(), r.score.division);
    return static_cast<int>(r.status);
}
