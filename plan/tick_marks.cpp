#include "plan/tick_marks.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>

#include "staff/pitch_names.hpp"
#include "staff/time_range.hpp"

namespace vemra::plan {

tick_marks::tick_marks(const row_span& rows, std::uint32_t division, std::uint32_t file_division)
    // A file tick t lies on a row line when t x division / file_division,
    // the score's tick, is a whole number of rows of whole / parts ticks
    // (of rows laid from the score's tick `rows.origin`, less that).
    : parts_(static_cast<std::uint64_t>(rows.parts) * division),
      step_(static_cast<std::uint64_t>(rows.whole) * file_division),
      offset_(static_cast<std::uint64_t>(rows.origin) * file_division *
              static_cast<std::uint64_t>(rows.parts) % step_),
      rows_(rows) {}

void tick_marks::tempo(std::uint64_t tick, std::uint32_t micros) {
    if (micros == 0 || tick > last_tick) return;
    const auto parts = static_cast<std::uint64_t>(rows_.parts);
    const auto whole = static_cast<std::uint64_t>(rows_.whole);
    const bool off_row =
        tick * parts % whole != static_cast<std::uint64_t>(rows_.origin) * parts % whole;
    const bool rounded = 60000000 % micros != 0;
    if (!off_row && !rounded) return;
    tempos_.push_back({tick, " tempo " + std::to_string(micros) +
                                 (off_row ? "@" + std::to_string(tick) : std::string())});
}

void tick_marks::event(std::uint64_t file_tick, std::uint64_t tick, const std::string& text) {
    if (tick > last_tick) return;
    tempos_.push_back(
        {tick, " " + text + (on_row(file_tick) ? std::string() : "@" + std::to_string(file_tick))});
}

std::optional<std::uint8_t> tick_marks::usual_velocity() const {
    std::array<std::uint64_t, 128> counts{};
    for (const exact_note& n : notes_)
        if (n.velocity > 0 && n.velocity < counts.size() && n.tick <= last_tick)
            ++counts[n.velocity];
    const auto most = std::max_element(counts.begin() + 1, counts.end());
    if (*most == 0) return std::nullopt;
    return static_cast<std::uint8_t>(most - counts.begin());
}

std::optional<std::uint64_t> tick_marks::usual_gap() const {
    std::map<std::uint64_t, std::uint64_t> counts;
    for (const exact_note& n : notes_)
        if (n.ends && n.tick <= last_tick && gap(n.file_end) % parts_ == 0)
            ++counts[gap(n.file_end)];
    if (counts.empty()) return std::nullopt;
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most->first / parts_;
}

std::string tick_marks::usual_lines() const {
    const auto velocity = usual_velocity();
    const auto early = usual_gap();
    std::string lines;
    if (velocity) lines = "Velocity is " + std::to_string(*velocity) + "\n";
    if (early) {
        lines += "Notes end ";
        lines +=
            *early == 0 ? std::string("on a row") : std::to_string(*early) + " ticks before a row";
        lines += "\n";
    }
    return lines;
}

std::vector<syllable> tick_marks::merged_with(const std::vector<syllable>& words) const {
    const std::uint8_t usual = usual_velocity().value_or(0);
    const auto early = usual_gap();
    // A gap never as wide as a row where no note ends as most do.
    const std::uint64_t usual_end = early ? *early * parts_ : step_;
    // The notes marked, counted first: a song of a mark a note holds them once.
    auto marked = [&](const exact_note& n) {
        return n.tick <= last_tick && (!on_row(n.file_tick) || n.velocity != usual ||
                                       (n.ends && gap(n.file_end) != usual_end));
    };
    const auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    std::vector<syllable> marks;
    marks.reserve(tempos_.size() +
                  static_cast<std::size_t>(std::count_if(notes_.begin(), notes_.end(), marked)));
    // The notes come in time order of their onsets, as the words do; at one
    // tick, the tempo first. A MIDI file's notes and tempos come so already,
    // and are merged as they are marked; others are sorted.
    const bool in_order = std::is_sorted(notes_.begin(), notes_.end(), by_tick) &&
                          std::is_sorted(tempos_.begin(), tempos_.end(), by_tick);
    auto tempo = tempos_.begin();
    if (!in_order) {
        marks.insert(marks.end(), tempos_.begin(), tempos_.end());
        tempo = tempos_.end();
    }
    for (const exact_note& n : notes_) {
        if (!marked(n)) continue;
        for (; tempo != tempos_.end() && tempo->tick <= n.tick; ++tempo) marks.push_back(*tempo);
        std::string mark;
        if (!on_row(n.file_tick)) mark += "@" + std::to_string(n.file_tick);
        if (n.velocity != usual) mark += "v" + std::to_string(n.velocity);
        if (n.ends && gap(n.file_end) != usual_end) mark += "~" + std::to_string(n.file_end);
        marks.push_back({n.tick, " " + note_name(n.number) + mark});
    }
    marks.insert(marks.end(), tempo, tempos_.end());
    if (!in_order) std::stable_sort(marks.begin(), marks.end(), by_tick);
    if (words.empty()) return marks;
    std::vector<syllable> all;
    all.reserve(words.size() + marks.size());
    std::merge(words.begin(), words.end(), std::make_move_iterator(marks.begin()),
               std::make_move_iterator(marks.end()), std::back_inserter(all),
               [](const syllable& a, const syllable& b) { return a.tick < b.tick; });
    return all;
}

}  // namespace vemra::plan
