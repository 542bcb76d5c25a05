// vemra-midi against Debian's midicsv on the same files: the note-ons with a velocity
// above 0 that midicsv lists, put in time order (ties in track, then file order) and
// filtered the same way, must be exactly vemra-midi's lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "testing/in_process.hpp"
#include "testing/smf_writer.hpp"
#include "testing/temp_dir.hpp"

namespace vemra::test {
namespace {

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

struct csv_note {
    unsigned track;
    unsigned long long tick;
    int channel;  // 0 to 15
    int note;
};

std::vector<csv_note> midicsv_notes(const std::string& path) {
    std::vector<csv_note> notes;
    FILE* pipe = ::popen(("midicsv '" + path + "'").c_str(), "r");
    if (!pipe) return notes;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        unsigned track = 0;
        unsigned long long tick = 0;
        char type[32] = {};
        int channel = 0, note = 0, velocity = 0;
        if (std::sscanf(line, "%u, %llu, %31[A-Za-z_], %d, %d, %d", &track, &tick, type, &channel,
                        &note, &velocity) == 6 &&
            std::string(type) == "Note_on_c" && velocity > 0)
            notes.push_back({track, tick, channel, note});
    }
    EXPECT_EQ(::pclose(pipe), 0) << "midicsv failed on " << path;
    return notes;
}

// What vemra-midi should print for `args`, from midicsv's listing.
std::string expected_lines(std::vector<csv_note> notes, const std::vector<std::string>& args) {
    // midicsv lists track after track, each in time order, so a stable sort by time
    // gives time order with ties in track order, then file order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const csv_note& x, const csv_note& y) { return x.tick < y.tick; });
    std::vector<unsigned> tracks;
    std::vector<int> channels;
    bool drums = false;
    int transpose = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--track") tracks.push_back(static_cast<unsigned>(std::stoi(args[++i])));
        if (args[i] == "--channel") channels.push_back(std::stoi(args[++i]) - 1);
        if (args[i] == "--drums") drums = true;
        if (args[i] == "--transpose") transpose = std::stoi(args[++i]);
    }
    std::string lines;
    for (const csv_note& n : notes) {
        if (!tracks.empty() && std::find(tracks.begin(), tracks.end(), n.track) == tracks.end())
            continue;
        if (!channels.empty() &&
            std::find(channels.begin(), channels.end(), n.channel) == channels.end())
            continue;
        if (!drums && n.channel == 9) continue;
        const int note = n.channel == 9 ? n.note : n.note + transpose;
        if (note < 0 || note > 127) continue;
        lines += std::to_string(n.tick) + " " + std::to_string(note) + "\n";
    }
    return lines;
}

// A busy format 1 file: running status on and off, velocity-0 note-offs, every kind
// of channel message, meta and sysex events between data bytes, drums, many ties.
midi_bytes busy_file(unsigned seed_value) {
    std::uint32_t seed = seed_value;
    auto random = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::vector<track_writer> tracks(5);
    tracks[0].time_signature(0, 3, 2).key_signature(0, -2).meta(0, 0x51, {0x07, 0xA1, 0x20});
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        track_writer& track = tracks[t];
        int status = -1;
        for (int i = 0; i < 400; ++i) {
            const std::uint32_t delta = random(4) == 0 ? 0 : random(200);
            const int channel = t == 4 ? 9 : static_cast<int>(random(16));
            const int kind = static_cast<int>(random(12));
            int message[3] = {0, 0, 0};
            int length = 3;
            if (kind < 6) {
                message[0] = 0x90 | channel;  // note-on, some with velocity 0
                message[1] = static_cast<int>(random(128));
                message[2] = random(5) == 0 ? 0 : 1 + static_cast<int>(random(127));
            } else if (kind < 8) {
                message[0] = 0x80 | channel;
                message[1] = static_cast<int>(random(128));
                message[2] = static_cast<int>(random(128));
            } else if (kind == 8) {
                message[0] = (random(2) ? 0xC0 : 0xD0) | channel;
                message[1] = static_cast<int>(random(128));
                length = 2;
            } else if (kind == 9) {
                message[0] = (0xA0 + 0x10 * static_cast<int>(random(2))) | channel;
                message[1] = static_cast<int>(random(128));
                message[2] = static_cast<int>(random(128));
            } else if (kind == 10) {
                message[0] = 0xE0 | channel;
                message[1] = static_cast<int>(random(128));
                message[2] = static_cast<int>(random(128));
            } else {
                if (random(2)) {
                    track.meta(delta, 0x01, {'t', 'e', 'x', 't'});
                } else {
                    track.delta(delta).raw({0xF0, 3, 0x7E, 0x01, 0xF7});
                }
                continue;  // the running status stays
            }
            track.delta(delta);
            if (message[0] != status || random(3) == 0) track.raw({message[0]});
            status = message[0];
            track.raw({message[1]});
            if (length == 3) track.raw({message[2]});
        }
        track.end();
    }
    return smf(1, tracks, 480);
}

TEST(AgainstMidicsv, SameNotesOnTheSameFiles) {
    if (!on_path("midicsv")) GTEST_SKIP() << "midicsv is not on PATH (Debian package midicsv)";

    track_writer rs, a, b, c;
    rs.on(0, 1, 60).meta(0, 0x01, {'a'}).delta(16).raw({62, 64}).delta(0).raw({0xF0, 1, 0xF7});
    rs.delta(16).raw({64, 0}).delta(0).raw({0xC3, 5}).delta(3).raw({6}).on(1, 10, 36).end();
    a.on(0, 1, 60).on(10, 1, 61).end();
    b.on(0, 2, 70).on(0, 2, 71).on(10, 2, 72).end();
    c.on(5, 3, 80).on(5, 3, 81).end();
    const std::vector<std::pair<std::string, midi_bytes>> files = {
        {"running-status.mid", smf(0, {rs})},
        {"ties.mid", smf(1, {a, b, c})},
        {"busy-1.mid", busy_file(1)},
        {"busy-2.mid", busy_file(2)},
    };
    const std::vector<std::vector<std::string>> variants = {{},
                                                            {"--no-drums"},
                                                            {"--channel", "3", "--channel", "10"},
                                                            {"--transpose", "-20"},
                                                            {"--track", "2"}};
    for (const auto& [name, bytes] : files) {
        const std::string path = write_file(name, bytes);
        const std::vector<csv_note> notes = midicsv_notes(path);
        ASSERT_FALSE(notes.empty()) << name;
        for (const std::vector<std::string>& args : variants) {
            if (name == "running-status.mid" && !args.empty() && args[0] == "--track") continue;
            SCOPED_TRACE(name + " " + ::testing::PrintToString(args));
            const outcome r = run_vemra_midi(bytes, args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, expected_lines(notes, args));
        }
    }
}

}  // namespace
}  // namespace vemra::test
