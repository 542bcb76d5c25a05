// The passes vemra-midi makes over a MIDI file, as three entry points: the
// first pass of --score and --options, the drawing of the score, and the
// event lines. The program runs the windowed ones (windowed_passes()); tests
// and fuzzers hand run() the plain ones over the merge of the tracks
// (testing/plain_passes.hpp), to hold the program's to them.
#pragma once

#include <cstdint>

#include "io/out_buffer.hpp"
#include "midi/event_line_pass.hpp"
#include "midi/kept_notes.hpp"
#include "midi/song_input.hpp"
#include "midi/song_scan.hpp"
#include "plan/score_overrides.hpp"
#include "staff/score_plan.hpp"

namespace vemra::midi {

struct song_passes {
    // What the song's notes and signatures say, at `spacing_division` ticks
    // a quarter note, with its texts where asked; with the durations and
    // accents where the choices with the options `given` need them. Where
    // `kept` is given, the notes drawn are kept there for draw.
    song_facts (*scan)(const song_input& song, std::uint32_t spacing_division, bool texts,
                       const plan::score_overrides& given, kept_notes* kept);
    // Draws the score of `plan` for the song of which scan found `facts`,
    // from the notes in `kept` where scan kept them; returns the damage met,
    // by the file's track index.
    track_damage (*draw)(out_buffer& out, const song_input& song, kept_notes* kept, score_plan plan,
                         const song_facts& facts);
    // Writes the event lines of the song's notes; returns the damage met.
    track_damage (*event_lines)(out_buffer& out, const song_input& song, line_counts& counts);
    // Whether scan keeps the notes for draw, for a score without held notes.
    bool keeps_notes;
};

// The program's passes: the windowed first pass, the score drawn from the
// notes it kept (held notes through the merge), the event lines by spans.
const song_passes& windowed_passes();

}  // namespace vemra::midi
