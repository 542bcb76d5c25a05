#include "midi/suggested_options.hpp"

#include <optional>

#include "midi/event_merge.hpp"

namespace vemra::midi {

suggested_options suggest_options(std::span<const std::uint8_t> file, const smf_layout& layout,
                                  std::span<const std::size_t> tracks) {
    std::optional<track_event> time, key;
    event_merge merge(file, layout, tracks);
    track_event event;
    std::size_t track = 0;
    // The merge visits every event, so damage anywhere in the file is reported.
    while (merge.next(event, track)) {
        if (event.kind == track_event::time_signature && !time) time = event;
        if (event.kind == track_event::key_signature && !key) key = event;
    }

    suggested_options result;
    result.line = "-T" + std::to_string(layout.division);
    // A numerator of 0 or a denominator beyond 1/128 is no time signature vemra can use.
    if (time && time->tick == 0 && time->a > 0 && time->b <= 7)
        result.line += " -B" + std::to_string(time->a) + " -D" + std::to_string(1u << time->b);
    if (key) {
        const int sharps = static_cast<std::int8_t>(key->a);
        if (sharps >= -6 && sharps <= 6) result.line += " -K" + std::to_string(sharps);
    }
    result.damage = merge.damage();
    return result;
}

}  // namespace vemra::midi
