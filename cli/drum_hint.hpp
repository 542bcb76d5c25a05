// The hint for a MIDI file's tracks or channels chosen that hold drums
// only: without --drums, nothing of them is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "midi/note_choice.hpp"
#include "smf/smf_layout.hpp"

namespace vemra::cli {

// Where --track or --channel chooses notes (`tracks`, by the file's index,
// and `choice`) that are all drums, and neither --drums nor --no-drums is
// given: the note that says so. Reads the chosen tracks up to their first
// note not on channel 10.
std::optional<std::string> drums_hint(std::span<const std::uint8_t> file,
                                      const smf::smf_layout& layout,
                                      const std::vector<std::size_t>& tracks,
                                      const midi::note_choice& choice, const command_line& o);

}  // namespace vemra::cli
