// What must hold of any MusicXML reading, whatever the bytes: a known status,
// nothing read where the file is unreadable, every list in tick order, notes
// from 0 to 127 within the measures, and measures end to end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "musicxml/read_score.hpp"

namespace vemra::fuzz {

template <typename Items>
void check_sorted(const Items& items) {
    for (std::size_t i = 1; i < items.size(); ++i)
        if (items[i].tick < items[i - 1].tick) std::abort();
}

inline void check_reading(const std::uint8_t* data, std::size_t size) {
    using namespace vemra::musicxml;
    const read_result r = read_score(std::span(data, size));
    if (r.status == read_status::unreadable) {
        if (r.error.empty() || !r.score.notes.empty() || !r.score.parts.empty()) std::abort();
        return;
    }
    if (r.status != read_status::read && r.status != read_status::warnings) std::abort();
    if ((r.status == read_status::warnings) == r.warnings.empty()) std::abort();
    const score_description& s = r.score;
    if (s.division == 0 || s.division > 8191) std::abort();
    std::uint64_t end = 0;
    for (const measure& m : s.measures) {
        if (m.tick != end) std::abort();
        end = m.tick + m.length;
    }
    if (end != s.end_tick) std::abort();
    for (const note& n : s.notes) {
        if (n.pitch < 0 || n.pitch > 127 || n.part >= s.parts.size()) std::abort();
        if (n.tick + n.duration > s.end_tick || n.held < n.duration) std::abort();
        if (n.grace && n.duration != 0) std::abort();
    }
    check_sorted(s.notes);
    check_sorted(s.times);
    check_sorted(s.keys);
    check_sorted(s.lyrics);
    check_sorted(s.tempos);
    check_sorted(s.marks);
    check_sorted(s.repeats);
    check_sorted(s.endings);
}

}  // namespace vemra::fuzz
