// Copies a Standard MIDI File with grace notes added, for bench/grace_notes:
// before some of its notes (one note at its tick on its channel, with no
// other onset of its track and channel within an eighth before or after),
// a grace note a whole tone above, a twelfth of a quarter long. "before"
// strikes it a tenth of a quarter before the note, as a player does; "on"
// strikes it on the note's tick and the note just after it, as a sequencer
// plays a written grace note. PERCENT of those notes get one, picked by
// their tick. Prints how many were added. Drums are left as they are.
//
// Usage: vemra-add-graces IN.mid OUT.mid before|on PERCENT

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bench/smf_bytes.hpp"

namespace {

using vemra::bench::bytes;
using vemra::bench::put_be;
using vemra::bench::put_tag;
using vemra::bench::put_varlen;
using vemra::bench::read_be;
using vemra::bench::read_varlen;

struct event {
    std::uint32_t tick;
    std::uint32_t order;  // place in the track; added events after the file's at a tick
    bytes data;           // with its status byte
};

// The events of a track, each with its status byte; none where it cannot
// be walked.
std::optional<std::vector<event>> events_of(const bytes& in, std::size_t at, std::size_t end) {
    std::vector<event> out;
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    while (at < end) {
        const auto delta = read_varlen(in, at, end);
        if (!delta || at >= end) return std::nullopt;
        tick += *delta;
        event e{tick, static_cast<std::uint32_t>(out.size()), {}};
        std::uint8_t first = in[at];
        if (first == 0xFF || first == 0xF0 || first == 0xF7) {
            const std::size_t start = at;
            at += first == 0xFF ? 2 : 1;
            const auto length = read_varlen(in, at, end);
            if (!length || at + *length > end) return std::nullopt;
            at += *length;
            e.data.assign(in.begin() + static_cast<std::ptrdiff_t>(start),
                          in.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            if ((first & 0x80u) != 0) {
                status = first;
                ++at;
            }
            if ((status & 0x80u) == 0) return std::nullopt;
            const std::size_t size = (status & 0xE0u) == 0xC0u ? 1 : 2;
            if (at + size > end) return std::nullopt;
            e.data.push_back(status);
            e.data.insert(e.data.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                          in.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool note_on(const event& e) {
    return e.data.size() == 3 && (e.data[0] & 0xF0u) == 0x90u && e.data[2] > 0;
}

// Grace notes added to `events`; returns how many.
std::size_t add_graces(std::vector<event>& events, std::uint32_t division, bool on_beat,
                       unsigned percent) {
    const std::uint32_t early = std::max<std::uint32_t>(1, division / 10);
    const std::uint32_t length = std::max<std::uint32_t>(1, division / 12);
    const std::uint32_t room = division / 2;
    std::vector<event> added;
    std::size_t count = 0;
    for (unsigned channel = 0; channel < 16; ++channel) {
        if (channel == 9) continue;
        std::vector<std::size_t> ons;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (note_on(events[i]) && (events[i].data[0] & 0x0Fu) == channel) ons.push_back(i);
        for (std::size_t k = 0; k < ons.size(); ++k) {
            const std::uint32_t tick = events[ons[k]].tick;
            const bool alone = (k == 0 || events[ons[k - 1]].tick + room <= tick) &&
                               (k + 1 == ons.size() || tick + room <= events[ons[k + 1]].tick);
            if (!alone || (tick / 7 + tick % 89) % 100 >= percent) continue;
            if (!on_beat && tick < early) continue;
            const std::uint8_t key = events[ons[k]].data[1];
            const auto grace = static_cast<std::uint8_t>(key < 126 ? key + 2 : key - 2);
            const std::uint32_t at = on_beat ? tick : tick - early;
            const auto status = static_cast<std::uint8_t>(0x90u | channel);
            added.push_back({at, UINT32_MAX - 1, {status, grace, 80}});
            added.push_back({at + length, 0, {status, grace, 0}});
            if (on_beat) events[ons[k]].tick = tick + length + 1;
            ++count;
        }
    }
    events.insert(events.end(), added.begin(), added.end());
    // The end of the track stays last, at the latest tick.
    std::uint32_t last = 0;
    for (const event& e : events) last = std::max(last, e.tick);
    for (event& e : events)
        if (e.data.size() >= 2 && e.data[0] == 0xFF && e.data[1] == 0x2F) {
            e.tick = last;
            e.order = UINT32_MAX;
        }
    std::stable_sort(events.begin(), events.end(), [](const event& a, const event& b) {
        return a.tick < b.tick || (a.tick == b.tick && a.order < b.order);
    });
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vemra-add-graces IN.mid OUT.mid before|on PERCENT\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const bytes in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 14 || std::string(in.begin(), in.begin() + 4) != "MThd") {
        std::fprintf(stderr, "vemra-add-graces: %s is no MIDI file\n", argv[1]);
        return 1;
    }
    const bool on_beat = std::string(argv[3]) == "on";
    const auto percent = static_cast<unsigned>(std::atoi(argv[4]));
    const std::uint32_t division = read_be(in, 12, 2);
    const std::size_t header = 8 + read_be(in, 4, 4);
    bytes out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(header));
    std::size_t added = 0;
    for (std::size_t at = header; at + 8 <= in.size();) {
        const std::size_t length = read_be(in, at + 4, 4);
        const std::size_t end = std::min(in.size(), at + 8 + length);
        std::optional<std::vector<event>> events;
        if (std::string(in.begin() + static_cast<std::ptrdiff_t>(at),
                        in.begin() + static_cast<std::ptrdiff_t>(at + 4)) == "MTrk" &&
            (division & 0x8000u) == 0)
            events = events_of(in, at + 8, end);
        if (!events) {
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(end));
        } else {
            added += add_graces(*events, division, on_beat, percent);
            bytes track;
            std::uint32_t tick = 0;
            for (const event& e : *events) {
                put_varlen(track, e.tick - tick);
                track.insert(track.end(), e.data.begin(), e.data.end());
                tick = e.tick;
            }
            put_tag(out, "MTrk");
            put_be(out, static_cast<std::uint32_t>(track.size()), 4);
            out.insert(out.end(), track.begin(), track.end());
        }
        at = end;
    }
    std::ofstream(argv[2], std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    std::printf("%zu\n", added);
    return 0;
}
