// libFuzzer target over the MusicXML reader with compressed scores: the bytes
// are read as they are (the seeds are zip archives, so mutations damage the
// archive's records, sizes and deflate data), and then, so that the score
// inside is reached as well, as the one entry of a stored archive made
// around them, its CRC-32 true.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/musicxml_checks.hpp"

namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}

// A stored archive of META-INF/container.xml and s.xml holding `data`.
std::string archive_around(const std::uint8_t* data, std::size_t size) {
    const std::string container =
        "<container><rootfiles><rootfile full-path=\"s.xml\"/></rootfiles></container>";
    const std::string score(reinterpret_cast<const char*>(data), size);
    std::string out, directory;
    const std::string* bodies[] = {&container, &score};
    const char* names[] = {"META-INF/container.xml", "s.xml"};
    for (int i = 0; i < 2; ++i) {
        const std::string& body = *bodies[i];
        const std::string name = names[i];
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
        const auto offset = static_cast<std::uint32_t>(out.size());
        for (const bool central : {false, true}) {
            std::string& to = central ? directory : out;
            put(to, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) put(to, 20, 2);
            put(to, 20, 2);
            put(to, 0, 2);
            put(to, 0, 2);  // stored
            put(to, 0, 4);
            put(to, crc, 4);
            put(to, static_cast<std::uint32_t>(body.size()), 4);
            put(to, static_cast<std::uint32_t>(body.size()), 4);
            put(to, static_cast<std::uint32_t>(name.size()), 2);
            put(to, 0, 2);
            if (central) {
                put(to, 0, 4);
                put(to, 0, 4);
                put(to, 0, 2);
                put(to, offset, 4);
            }
            to += name;
            if (!central) to += body;
        }
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);
    put(out, 2, 2);
    put(out, 2, 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4);
    put(out, directory_offset, 4);
    put(out, 0, 2);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vemra::fuzz::check_reading(data, size);
    const std::string archive = archive_around(data, size);
    vemra::fuzz::check_reading(reinterpret_cast<const std::uint8_t*>(archive.data()),
                               archive.size());
    return 0;
}
