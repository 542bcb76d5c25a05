#include "midi/vemra_options.hpp"

#include <optional>

#include "midi/event_merge.hpp"

namespace vemra::midi {

VemraOptions vemra_options(std::span<const std::uint8_t> file, const SmfLayout& layout,
                           std::span<const std::size_t> tracks) {
    std::optional<Event> time, key;
    EventMerge merge(file, layout, tracks);
    Event event;
    std::size_t track = 0;
    // The merge visits every event, so damage anywhere in the file is reported.
    while (merge.next(event, track)) {
        if (event.kind == Event::time_signature && !time) time = event;
        if (event.kind == Event::key_signature && !key) key = event;
    }

    VemraOptions result;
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
