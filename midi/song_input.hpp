// What the passes over a file read: the file, its chunks, the tracks
// chosen and which of their notes are drawn, and the score's ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "midi/note_choice.hpp"
#include "smf/smf_layout.hpp"
#include "smf/tick_scale.hpp"

namespace vemra::midi {

// Borrowed: the file, the layout, the tracks and the choice outlive the
// passes that read them.
struct song_input {
    std::span<const std::uint8_t> file;
    const smf::smf_layout& layout;
    std::span<const std::size_t> tracks;  // indices into layout.tracks, in file order
    const note_choice& choice;
    smf::tick_scale scale;  // the score's ticks; the event lines keep the file's
};

}  // namespace vemra::midi
