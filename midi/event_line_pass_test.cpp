// The windowed pass against the plain one over the merge: the same lines,
// counts and damage on files of every density, with filters and
// transposition.
#include "midi/event_line_pass.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "io/memory_stream.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {
namespace {

struct pass_result {
    std::string lines;
    std::uint64_t moved_out, past_range;
    std::vector<std::pair<std::size_t, std::string>> damage;
    bool operator==(const pass_result&) const = default;
};

template <typename Pass>
pass_result run_pass(Pass pass, const midi_bytes& file, const std::vector<std::size_t>& tracks,
                     const midi::note_choice& choice) {
    const midi::smf_layout layout = midi::read_layout(file);
    string_sink sink;
    out_buffer out(sink);
    midi::line_counts counts;
    const midi::track_damage damage = pass(out, file, layout, tracks, choice, counts);
    out.flush();
    pass_result result{sink.text, counts.moved_out, counts.past_range, {}};
    for (const auto& [track, found] : damage) result.damage.emplace_back(track, describe(found));
    return result;
}

// Tracks each of its own density: dense, sparse with gaps up to the 28-bit
// limit (so ticks pass vemra's range), or bursts at one tick; some damaged.
midi_bytes random_file(std::mt19937& random, int track_count) {
    auto below = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    std::vector<track_writer> tracks(static_cast<std::size_t>(track_count));
    for (track_writer& t : tracks) {
        const unsigned style = below(4);
        const unsigned events = below(4000);
        for (unsigned i = 0; i < events; ++i) {
            std::uint32_t delta = 0;
            if (style == 0) delta = below(4);
            if (style == 1) delta = below(200);
            if (style == 2) delta = below(10) == 0 ? below(0x0FFFFFFF) : below(2000);
            if (style == 3) delta = below(300) == 0 ? below(5000) : 0;
            if (below(50) == 0) {
                t.key_signature(delta, static_cast<int>(below(13)) - 6);
            } else {
                t.on(delta, 1 + static_cast<int>(below(16)), static_cast<int>(below(128)),
                     static_cast<int>(below(128)));
            }
        }
        if (below(8) == 0) {
            t.raw({0x90});  // damage: a status byte with no data before the end
        } else {
            t.end();
        }
    }
    return smf(1, tracks);
}

TEST(EventLinePass, WritesWhatThePlainPassWrites) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 48; ++round) {
        const int track_count = 1 + round % 16;
        const midi_bytes file = random_file(random, track_count);
        midi::note_choice choice;
        choice.tracks.assign(static_cast<std::size_t>(track_count), 1);
        choice.channels.fill(true);
        if (round % 4 == 1) choice.drums = false;
        if (round % 4 == 2) choice.transpose = 40;
        if (round % 4 == 3) {
            for (std::size_t c = 0; c < 16; c += 3) choice.channels[c] = false;
            choice.tracks[0] = 0;
            choice.transpose = -50;
        }
        std::vector<std::size_t> tracks;
        for (std::size_t i = 0; i < static_cast<std::size_t>(track_count); ++i)
            if (round % 5 != 0 || i % 2 == 0) tracks.push_back(i);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(run_pass(midi::write_event_lines, file, tracks, choice),
                  run_pass(midi::write_event_lines_plain, file, tracks, choice));
    }
}

}  // namespace
}  // namespace vemra::test
