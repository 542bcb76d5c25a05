// Copies a Standard MIDI File with its key signatures (meta events 0x59) left
// out, for bench/key_finding: each dropped event's delta time goes to the
// event after it, so that every other event keeps its tick. Prints the first
// key signature it dropped as "sharps minor" (flats below 0, minor 0 or 1),
// or "none". A chunk it cannot walk is copied as it is.
//
// Usage: vemra-drop-keys IN.mid OUT.mid

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "bench/smf_bytes.hpp"

namespace {

using vemra::bench::bytes;
using vemra::bench::read_be;
using vemra::bench::read_varlen;

struct first_key {
    int sharps = 0;
    int minor = 0;
};

// The events of a track from `at` to `end` without their key signatures; none
// where the track cannot be walked.
std::optional<bytes> drop_keys(const bytes& in, std::size_t at, std::size_t end,
                               std::optional<first_key>& found) {
    bytes out;
    std::uint32_t carried = 0;
    std::uint8_t status = 0;
    while (at < end) {
        const auto delta = read_varlen(in, at, end);
        if (!delta || at >= end) return std::nullopt;
        const std::size_t start = at;
        const std::uint8_t first = in[at];
        bool key = false;
        if (first == 0xFF) {
            if (at + 2 > end) return std::nullopt;
            const std::uint8_t type = in[at + 1];
            at += 2;
            const auto length = read_varlen(in, at, end);
            if (!length || *length > end - at) return std::nullopt;
            if (type == 0x59 && *length >= 2) {
                key = true;
                if (!found)
                    found = first_key{static_cast<std::int8_t>(in[at]), in[at + 1] != 0 ? 1 : 0};
            } else if (type == 0x59) {
                key = true;
            }
            at += *length;
        } else if (first == 0xF0 || first == 0xF7) {
            ++at;
            const auto length = read_varlen(in, at, end);
            if (!length || *length > end - at) return std::nullopt;
            at += *length;
        } else {
            if (first & 0x80u) {
                status = first;
                ++at;
            } else if (status == 0) {
                return std::nullopt;
            }
            const std::uint8_t kind = status & 0xF0u;
            const std::size_t data = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (data > end - at) return std::nullopt;
            at += data;
        }
        if (key) {
            carried += *delta;
            continue;
        }
        vemra::bench::put_varlen(out, carried + *delta);
        carried = 0;
        if (first < 0x80) out.push_back(status);  // running status made explicit
        out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(start),
                   in.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vemra-drop-keys IN.mid OUT.mid\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const bytes in{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    bytes out;
    std::optional<first_key> found;
    std::size_t at = 0;
    while (at + 8 <= in.size()) {
        const std::uint32_t length = read_be(in, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t end = length > in.size() - body ? in.size() : body + length;
        std::optional<bytes> events;
        if (in[at] == 'M' && in[at + 1] == 'T' && in[at + 2] == 'r' && in[at + 3] == 'k')
            events = drop_keys(in, body, end, found);
        if (events) {
            vemra::bench::put_tag(out, "MTrk");
            vemra::bench::put_be(out, static_cast<std::uint32_t>(events->size()), 4);
            out.insert(out.end(), events->begin(), events->end());
        } else {
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(end));
        }
        at = end;
    }
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at), in.end());
    if (found)
        std::printf("%d %d\n", found->sharps, found->minor);
    else
        std::printf("none\n");
    return vemra::bench::write_file(argv[2], out);
}
