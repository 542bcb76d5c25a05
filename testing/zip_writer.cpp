#include "testing/zip_writer.hpp"

#include <zlib.h>

#include <stdexcept>

namespace vemra::test {

namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8 & 0xff);
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

std::string deflated(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace

std::string make_zip(const std::vector<zip_file>& files) {
    std::string out, directory;
    for (const zip_file& file : files) {
        const std::string body = file.deflate ? deflated(file.data) : file.data;
        const auto crc = file.stated_crc.value_or(
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data.data()),
                                             static_cast<uInt>(file.data.size()))));
        const auto size = file.stated_size.value_or(static_cast<std::uint32_t>(file.data.size()));
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto record = [&](std::string& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(to, 20);  // made by
            put16(to, 20);               // version needed
            put16(to, 0);                // flags
            put16(to, file.deflate ? 8 : 0);
            put32(to, 0);  // time and date
            put32(to, crc);
            put32(to, static_cast<std::uint32_t>(body.size()));
            put32(to, size);
            put16(to, static_cast<std::uint32_t>(file.name.size()));
            const std::string& extra = central ? file.central_extra : file.local_extra;
            put16(to, static_cast<std::uint32_t>(extra.size()));
            if (central) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, offset);
            }
            to += file.name;
            to += central ? file.central_extra : file.local_extra;
        };
        record(out, false);
        out += body;
        record(directory, true);
    }
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(files.size()));
    put16(out, static_cast<std::uint32_t>(files.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

std::string info_zip_local_extra() {
    std::string out = "UT";
    put16(out, 9);
    out += '\x03';  // modification and access times
    put32(out, 1700000000);
    put32(out, 1700000100);
    out += "ux";
    put16(out, 11);
    out += '\x01';  // version
    out += '\x04';
    put32(out, 1000);
    out += '\x04';
    put32(out, 1000);
    return out;
}

std::string info_zip_central_extra() {
    std::string out = "UT";
    put16(out, 5);
    out += '\x03';
    put32(out, 1700000000);
    out += "ux";
    put16(out, 0);
    return out;
}

std::string make_mxl(const std::string& score, const std::string& root) {
    const std::string container =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container><rootfiles>\n"
        "<rootfile full-path=\"" +
        root +
        "\" media-type=\"application/vnd.recordare.musicxml+xml\"/>\n</rootfiles></container>\n";
    return make_zip({{"mimetype", "application/vnd.recordare.musicxml", false},
                     {"META-INF/container.xml", container},
                     {root, score}});
}

}  // namespace vemra::test
