#include "cli/drum_hint.hpp"

#include "smf/track_decoder.hpp"

namespace vemra::cli {

namespace {

// Whether the notes chosen of `tracks` are drums, and there are some.
bool drums_only(std::span<const std::uint8_t> file, const smf::smf_layout& layout,
                const std::vector<std::size_t>& tracks, const midi::note_choice& choice) {
    if (!choice.channels[midi::drum_channel]) return false;
    bool drums = false;
    for (const std::size_t t : tracks) {
        smf::track_decoder decoder(file, layout.tracks[t]);
        smf::track_event e;
        while (decoder.next(e)) {
            if (e.kind != smf::track_event::note_on || !choice.channels[e.channel]) continue;
            if (e.channel != midi::drum_channel) return false;
            drums = true;
        }
    }
    return drums;
}

}  // namespace

std::optional<std::string> drums_hint(std::span<const std::uint8_t> file,
                                      const smf::smf_layout& layout,
                                      const std::vector<std::size_t>& tracks,
                                      const midi::note_choice& choice, const command_line& o) {
    if ((o.tracks.empty() && !o.some_channels) || o.drums || o.no_drums) return std::nullopt;
    if (!drums_only(file, layout, tracks, choice)) return std::nullopt;
    const std::string which = o.tracks.size() == 1
                                  ? "track " + std::to_string(o.tracks.front()) + "'s notes are"
                                  : "the notes chosen are";
    return which + " drums (channel 10), which are left out: --drums shows them";
}

}  // namespace vemra::cli
