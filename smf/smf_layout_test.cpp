// The chunks of a file: track chunks past the header's count are read too,
// each with a warning that names it and its offset; what is no chunk after
// them is left alone.
#include "smf/smf_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/smf_writer.hpp"

namespace vemra::smf {
namespace {

using test::append;
using test::chunk;
using test::header;
using test::midi_bytes;

TEST(SmfLayout, TrackChunksPastTheHeadersCountAreReadAndSaid) {
    const midi_bytes track = chunk("MTrk", {0, 0xFF, 0x2F, 0});  // 12 bytes
    const auto file = [](int count, const std::vector<midi_bytes>& chunks) {
        midi_bytes out = header(1, count);
        for (const midi_bytes& c : chunks) append(out, c);
        return out;
    };
    struct layout_case {
        const char* name;
        midi_bytes bytes;
        std::size_t tracks;
        std::vector<std::string> damage;
    };
    const std::string past = " and is read all the same: its chunk starts at byte offset ";
    const layout_case cases[] = {
        {"as counted", file(2, {track, track}), 2, {}},
        {"count 0",
         file(0, {track, track}),
         2,
         {"track 1 lies past the header's count of 0 tracks" + past + "14",
          "track 2 lies past the header's count of 0 tracks" + past + "26"}},
        {"one more",
         file(1, {track, track}),
         2,
         {"track 2 lies past the header's count of 1 track" + past + "26"}},
        {"another chunk first",
         file(0, {chunk("XFIH", {1, 2}), track}),
         1,
         {"track 1 lies past the header's count of 0 tracks" + past + "24"}},
        {"cut short",
         file(0, {{'M', 'T', 'r', 'k', 0, 0, 0, 100, 0, 0x90, 60}}),
         1,
         {"track 1 lies past the header's count of 0 tracks" + past + "14",
          "track 1 length 100 runs past the end of the file (3 bytes left) at byte offset 14"}},
        {"bytes that are no chunk", file(1, {track, {'x', 'y', 'z'}}), 1, {}},
        {"a chunk cut short that is no track",
         file(1, {track, {'J', 'U', 'N', 'K', 0, 0, 1, 0}}),
         1,
         {}},
        {"the count not met",
         file(3, {track}),
         1,
         {"file ends after 1 of 3 tracks at byte offset 26"}},
    };
    for (const layout_case& c : cases) {
        SCOPED_TRACE(c.name);
        const smf_layout layout = read_layout(c.bytes);
        EXPECT_EQ(layout.tracks.size(), c.tracks);
        std::vector<std::string> said;
        for (const problem& p : layout.damage) said.push_back(describe(p));
        EXPECT_EQ(said, c.damage);
    }
}

}  // namespace
}  // namespace vemra::smf
