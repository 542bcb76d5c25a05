#include "smf/smf_layout.hpp"

#include <cstring>
#include <string>

#include "smf/byte_reader.hpp"

namespace vemra::smf {
namespace {

bool tag_is(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::string num(std::size_t n) {
    return std::to_string(n);
}

// The bytes of the SMF inside a RIFF RMID file, as [begin, end) offsets in the file.
struct smf_region {
    std::size_t begin = 0;
    std::size_t end = 0;
};

void find_rmid_data(std::span<const std::uint8_t> file, smf_region& region,
                    std::vector<problem>& damage) {
    byte_reader r(file.data(), file.data() + file.size(), 0);
    std::uint32_t riff_size = 0;
    r.skip(4);
    if (!r.le32(riff_size) || r.remaining() < 4)
        throw unreadable_file{problem{"truncated RIFF header", r.offset()}};
    if (!tag_is(r.here(), "RMID"))
        throw unreadable_file{problem{"not a MIDI file (a RIFF file, but not of form RMID)", 8}};
    r.skip(4);
    while (true) {
        if (r.remaining() < 8)
            throw unreadable_file{
                problem{"not a MIDI file (RIFF RMID file without a data chunk)", r.offset()}};
        const std::uint8_t* tag = r.here();
        const std::size_t chunk_at = r.offset();
        r.skip(4);
        std::uint32_t size = 0;
        r.le32(size);
        if (tag_is(tag, "data")) {
            region.begin = r.offset();
            region.end = file.size();
            if (size > r.remaining()) {
                damage.push_back({"RIFF data chunk length " + num(size) +
                                      " runs past the end of the file (" + num(r.remaining()) +
                                      " bytes left)",
                                  chunk_at});
            } else {
                region.end = region.begin + size;
            }
            return;
        }
        // RIFF chunks are padded to an even length.
        const std::size_t padded = std::size_t{size} + (size & 1u);
        if (!r.skip(padded))
            throw unreadable_file{
                problem{"not a MIDI file (RIFF RMID file without a data chunk)", chunk_at}};
    }
}

// Track chunks after those the header counts: read as well, each with a
// warning, where a header that counts too few (0, say) would lose them
// without a word. What follows that is no whole chunk is left as it is.
void read_uncounted_tracks(byte_reader& r, smf_layout& layout) {
    const std::string count =
        num(layout.declared_tracks) + (layout.declared_tracks == 1 ? " track" : " tracks");
    while (r.remaining() >= 8) {
        const std::size_t chunk_at = r.offset();
        const bool is_track = tag_is(r.here(), "MTrk");
        r.skip(4);
        std::uint32_t length = 0;
        r.be32(length);
        const std::size_t begin = r.offset();
        const bool cut = length > r.remaining();
        if (cut && !is_track) return;
        if (is_track) {
            const std::string track = "track " + num(layout.tracks.size() + 1);
            layout.damage.push_back({track + " lies past the header's count of " + count +
                                         " and is read all the same: its chunk starts",
                                     chunk_at});
            if (cut) {
                layout.damage.push_back({track + " length " + num(length) +
                                             " runs past the end of the file (" +
                                             num(r.remaining()) + " bytes left)",
                                         chunk_at});
                layout.tracks.push_back({begin, begin + r.remaining(), true});
                return;
            }
            layout.tracks.push_back({begin, begin + length, false});
        }
        r.skip(length);
    }
}

}  // namespace

smf_layout read_layout(std::span<const std::uint8_t> file) {
    smf_layout layout;

    smf_region region{0, file.size()};
    if (file.size() >= 4 && tag_is(file.data(), "RIFF")) {
        find_rmid_data(file, region, layout.damage);
    }

    byte_reader r(file.data() + region.begin, file.data() + region.end, region.begin);
    if (r.remaining() < 4 || !tag_is(r.here(), "MThd")) {
        throw unreadable_file{problem{"not a MIDI file (no MThd header)", r.offset()}};
    }
    r.skip(4);
    std::uint32_t header_length = 0;
    if (!r.be32(header_length)) {
        throw unreadable_file{problem{"truncated MThd header", r.offset()}};
    }
    if (header_length < 6) {
        throw unreadable_file{
            problem{"MThd header length " + num(header_length) + " is below 6", r.offset() - 4}};
    }
    if (header_length > r.remaining()) {
        throw unreadable_file{problem{"truncated MThd header (length " + num(header_length) + ", " +
                                          num(r.remaining()) + " bytes left)",
                                      r.offset()}};
    }
    const std::size_t fields_at = r.offset();
    std::uint32_t format = 0, tracks = 0, division = 0;
    r.be16(format);
    r.be16(tracks);
    r.be16(division);
    r.skip(header_length - 6);
    if (format > 2) {
        throw unreadable_file{problem{"unsupported MIDI file format " + num(format), fields_at}};
    }
    if (division & 0x8000u) {
        throw unreadable_file{
            problem{"SMPTE time division is not supported (its ticks are not per quarter note)",
                    fields_at + 4}};
    }
    if (division == 0) {
        throw unreadable_file{problem{"time division of 0 ticks per quarter note", fields_at + 4}};
    }
    layout.format = format;
    layout.declared_tracks = tracks;
    layout.division = division;

    while (layout.tracks.size() < layout.declared_tracks) {
        const std::size_t chunk_at = r.offset();
        if (r.at_end()) {
            layout.damage.push_back({"file ends after " + num(layout.tracks.size()) + " of " +
                                         num(layout.declared_tracks) + " tracks",
                                     chunk_at});
            break;
        }
        if (r.remaining() < 8) {
            layout.damage.push_back({"truncated chunk header", chunk_at});
            break;
        }
        const bool is_track = tag_is(r.here(), "MTrk");
        r.skip(4);
        std::uint32_t length = 0;
        r.be32(length);
        const std::size_t begin = r.offset();
        if (length > r.remaining()) {
            layout.damage.push_back(
                {(is_track ? "track " + num(layout.tracks.size() + 1) : std::string("chunk")) +
                     " length " + num(length) + " runs past the end of the file (" +
                     num(r.remaining()) + " bytes left)",
                 chunk_at});
            if (is_track) layout.tracks.push_back({begin, begin + r.remaining(), true});
            break;
        }
        r.skip(length);
        // Chunks of other types are skipped, as the format asks of readers.
        if (is_track) layout.tracks.push_back({begin, begin + length, false});
    }
    if (layout.tracks.size() == layout.declared_tracks) read_uncounted_tracks(r, layout);
    return layout;
}

}  // namespace vemra::smf
