// The event-line pass in threads against the plain pass over the merge:
// the same lines, counts and damage with every share of the work among the
// threads, batches of every size, the tracks split in two for two walks,
// and a failed write.
#include "midi/threaded_event_lines.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "testing/pass_result.hpp"
#include "testing/random_smf.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {
namespace {

// Two threads draw in the thread that sends; three, two drawing threads;
// four or more split the tracks. Batches of a few notes go round the ring
// many times, and outgrow their room where a window holds more.
constexpr midi::line_threads hows[] = {{2, 8192}, {3, 64},  {4, 16},
                                       {4, 8192}, {6, 100}, {16, 1000}};

auto threaded(midi::line_threads how) {
    return [how](out_buffer& out, std::span<const std::uint8_t> file,
                 const midi::smf_layout& layout, std::span<const std::size_t> tracks,
                 const midi::note_choice& choice, midi::line_counts& counts) {
        auto damage =
            midi::write_event_lines_in_threads(out, file, layout, tracks, choice, counts, how);
        EXPECT_TRUE(damage.has_value()) << "no threads";
        return damage.value_or(midi::track_damage{});
    };
}

midi::note_choice every_note(std::size_t tracks) {
    midi::note_choice choice;
    choice.tracks.assign(tracks, 1);
    choice.channels.fill(true);
    return choice;
}

void expect_plain_lines(const midi_bytes& file, const std::vector<std::size_t>& tracks,
                        const midi::note_choice& choice) {
    const pass_result plain = run_pass(midi::write_event_lines_plain, file, tracks, choice);
    for (const midi::line_threads& how : hows) {
        SCOPED_TRACE("threads " + std::to_string(how.threads) + ", batches of " +
                     std::to_string(how.batch_notes));
        ASSERT_EQ(run_pass(threaded(how), file, tracks, choice), plain);
    }
}

TEST(ThreadedEventLines, WritesWhatThePlainPassWrites) {
    std::mt19937 random(20261221);
    for (int round = 0; round < 24; ++round) {
        const int track_count = 1 + round % 9;
        const midi_bytes file = random_smf(random, track_count, 6000, random_meta::key_signatures);
        midi::note_choice choice = every_note(static_cast<std::size_t>(track_count));
        if (round % 3 == 1) choice.drums = false;
        if (round % 3 == 2) choice.transpose = -50;
        std::vector<std::size_t> tracks;
        for (std::size_t i = 0; i < static_cast<std::size_t>(track_count); ++i)
            if (round % 4 != 0 || i % 2 == 0) tracks.push_back(i);
        SCOPED_TRACE("round " + std::to_string(round));
        expect_plain_lines(file, tracks, choice);
    }
}

// The two halves of the tracks out of step: one ends early, or has no
// notes for long stretches, or none at all, while the other goes on.
TEST(ThreadedEventLines, SplitHalvesOutOfStep) {
    track_writer short_dense, long_sparse, bursts, no_notes;
    for (int i = 0; i < 3000; ++i) short_dense.on(1, 1 + i % 3, 40 + i % 50);
    short_dense.end();
    for (int i = 0; i < 2000; ++i) long_sparse.on(i % 500 == 0 ? 0x0FFFFFFF : 700, 2, 60 + i % 20);
    long_sparse.end();
    for (int burst = 0; burst < 3; ++burst) {
        bursts.on(100000, 4, 70);
        for (int i = 0; i < 20000; ++i) bursts.on(0, 4, 71 + i % 10);
    }
    bursts.end();
    for (int i = 0; i < 4000; ++i) no_notes.key_signature(30, i % 13 - 6);
    no_notes.end();
    const std::vector<std::vector<track_writer>> files = {
        {short_dense, long_sparse},
        {long_sparse, short_dense},
        {no_notes, long_sparse, bursts},
        {bursts, short_dense, no_notes},
        {short_dense, bursts, long_sparse, no_notes}};
    for (std::size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        const midi_bytes file = smf(1, files[f]);
        std::vector<std::size_t> tracks(files[f].size());
        for (std::size_t t = 0; t < tracks.size(); ++t) tracks[t] = t;
        expect_plain_lines(file, tracks, every_note(tracks.size()));
    }
}

TEST(ThreadedEventLines, AFailedWriteStopsEveryThreadAfterTheLinesBeforeIt) {
    std::mt19937 random(7);
    const midi_bytes file = random_smf(random, 6, 20000, random_meta::time_signatures);
    const std::vector<std::size_t> tracks = {0, 1, 2, 3, 4, 5};
    const midi::note_choice choice = every_note(tracks.size());
    const std::string plain = run_pass(midi::write_event_lines_plain, file, tracks, choice).lines;
    ASSERT_GT(plain.size(), 300000u);
    const midi::smf_layout layout = midi::read_layout(file);
    for (const midi::line_threads& how : hows) {
        for (const std::size_t limit : {std::size_t{0}, std::size_t{1000}, plain.size() / 2}) {
            SCOPED_TRACE("threads " + std::to_string(how.threads) + ", limit " +
                         std::to_string(limit));
            string_sink sink(limit);
            out_buffer out(sink);
            midi::line_counts counts;
            try {
                midi::write_event_lines_in_threads(out, file, layout, tracks, choice, counts, how);
                out.flush();
                ADD_FAILURE() << "no failure";
            } catch (const io_failure& failure) {
                EXPECT_EQ(failure.direction, io_failure::writing);
                EXPECT_EQ(failure.error, ENOSPC);
            }
            EXPECT_EQ(sink.text, plain.substr(0, limit));
        }
    }
}

}  // namespace
}  // namespace vemra::test
