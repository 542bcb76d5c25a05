// What a pass that writes event lines gives, for the tests that hold the
// fast passes to the plain one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "io/memory_stream.hpp"
#include "io/out_buffer.hpp"
#include "midi/event_line_pass.hpp"
#include "smf/smf_layout.hpp"
#include "testing/smf_writer.hpp"

namespace vemra::test {

struct pass_result {
    std::string lines;
    std::uint64_t moved_out, past_range;
    std::vector<std::pair<std::size_t, std::string>> damage;
    bool operator==(const pass_result&) const = default;
};

// `pass(out, song, counts)` gives the damage.
template <typename Pass>
pass_result run_pass(Pass pass, const midi_bytes& file, const std::vector<std::size_t>& tracks,
                     const midi::note_choice& choice) {
    const smf::smf_layout layout = smf::read_layout(file);
    string_sink sink;
    out_buffer out(sink);
    midi::line_counts counts;
    const midi::track_damage damage =
        pass(out, midi::song_input{file, layout, tracks, choice, smf::tick_scale(layout.division)},
             counts);
    out.flush();
    pass_result result{sink.text, counts.moved_out, counts.past_range, {}};
    for (const auto& [track, found] : damage) result.damage.emplace_back(track, describe(found));
    return result;
}

}  // namespace vemra::test
