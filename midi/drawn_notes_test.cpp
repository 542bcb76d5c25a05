// The tables of the notes drawn, held to choose_note note by note.
#include "midi/drawn_notes.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vemra::midi {
namespace {

// Tracks shared or not shared by a table, channels and drums left out,
// transpositions that move notes out at either end.
TEST(DrawnNotes, EachTracksTableIsChooseNotes) {
    struct setting {
        std::vector<char> tracks;
        unsigned channels;  // bit c: channel c chosen
        bool drums;
        int transpose;
    };
    const std::vector<setting> settings = {
        {{1, 1, 1}, 0xFFFFu, true, 0},      {{1, 0, 1, 0, 1}, 0xFFFFu, true, 5},
        {{0, 1, 0, 0}, 0x0203u, false, -7}, {{0, 0}, 0xFFFFu, true, 0},
        {{1, 0, 1}, 0x0000u, true, 127},    {{1, 1, 0}, 0xFDFFu, true, -127},
    };
    for (const setting& s : settings) {
        note_choice choice;
        choice.tracks = s.tracks;
        for (unsigned c = 0; c < 16; ++c) choice.channels[c] = (s.channels >> c & 1u) != 0;
        choice.drums = s.drums;
        choice.transpose = s.transpose;
        // Every track but the first, backwards: slots need not follow the
        // file's order.
        std::vector<std::size_t> tracks;
        for (std::size_t t = s.tracks.size(); t-- > 1;) tracks.push_back(t);
        tracks.push_back(0);
        const drawn_notes_by_track tables(choice, tracks);
        for (std::size_t slot = 0; slot < tracks.size(); ++slot) {
            smf::track_event e;
            for (unsigned c = 0; c < 16; ++c) {
                for (unsigned n = 0; n < 128; ++n) {
                    e.channel = static_cast<std::uint8_t>(c);
                    e.number = static_cast<std::uint8_t>(n);
                    std::uint8_t number = 0;
                    const note_verdict verdict = choose_note(choice, e, tracks[slot], number);
                    ASSERT_EQ(tables[slot](e.channel, e.number),
                              drawn_notes::entry(verdict, number))
                        << "track " << tracks[slot] << " channel " << c << " note " << n
                        << " transpose " << s.transpose;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vemra::midi
