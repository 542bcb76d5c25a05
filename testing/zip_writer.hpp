// Zip archives made in memory for the tests of the MusicXML reader: each file
// stored or deflated (through zlib), with its CRC-32 and sizes as they are
// unless a test asks for a lie.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vemra::test {

struct zip_file {
    zip_file(std::string name_, std::string data_, bool deflate_ = true,
             std::optional<std::uint32_t> crc = std::nullopt,
             std::optional<std::uint32_t> size = std::nullopt)
        : name(std::move(name_)),
          data(std::move(data_)),
          deflate(deflate_),
          stated_crc(crc),
          stated_size(size) {}
    std::string name;
    std::string data;
    bool deflate = true;
    std::optional<std::uint32_t> stated_crc;   // in place of the true CRC-32
    std::optional<std::uint32_t> stated_size;  // in place of the true inflated size
    // Extra fields of the local header and of the central directory's
    // record; Info-ZIP's zip writes longer ones in the local header.
    std::string local_extra;
    std::string central_extra;
};

// Info-ZIP's extra fields for a file: the extended timestamp (modification
// and access times in the local header, the modification time alone in the
// central directory) and the Unix owner ("ux": uid and gid of 4 bytes).
std::string info_zip_local_extra();
std::string info_zip_central_extra();

std::string make_zip(const std::vector<zip_file>& files);

// A compressed MusicXML score: META-INF/container.xml naming `root`, then the
// score under that name.
std::string make_mxl(const std::string& score, const std::string& root = "score.musicxml");

}  // namespace vemra::test
