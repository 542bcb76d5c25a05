#include "plan/margin_setup.hpp"

#include <algorithm>
#include <map>
#include <span>
#include <string>

#include "plan/key_guess.hpp"
#include "plan/tempos.hpp"
#include "staff/row_span.hpp"
#include "staff/staff_row.hpp"
#include "staff/time_range.hpp"
#include "text/shown_text.hpp"

namespace vemra::plan {

namespace {

// The last tick of vemra's 32-bit times: later events are not drawn.

// A guessed key is named minor where the minor key profile matches the
// notes better than the major, over their durations and with their closing
// bass where the first pass weighed them, else over their counts.
bool guessed_minor(const song_summary& facts, std::int16_t key) {
    const bool weighed = std::any_of(facts.durations.begin(), facts.durations.end(),
                                     [](std::uint64_t d) { return d > 0; });
    return sounds_minor(weighed ? facts.durations : facts.pitches, key, facts.closing_bass);
}

// A text as the margin writes it: shown (a MIDI file's markers are views of
// its bytes, and are shown here, where they become the margin's; a score's
// texts are shown already, and stay as they are), without blanks at either
// end.
std::string cleaned(std::string_view text) {
    std::string out = shown_text(text);
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    out.erase(out.find_last_not_of(' ') + 1);
    out.erase(0, first);
    return out;
}

bool same_meter(const margin_meter& a, const margin_meter& b) {
    return a.numerator == b.numerator && a.denominator == b.denominator && a.beats == b.beats &&
           a.grouped == b.grouped;
}

margin_meter meter_at(std::int64_t row, const time_signature& s) {
    return {row, s.numerator, s.denominator, counted_beats(s), s.groups.size() > 1};
}

// Rows of `ticks` ticks from `first` on: the row of a tick is the nearest, a
// half rounding up. What is in force before the first row (a meter, a
// tempo) shows in the first, and what happens before it (a word, a marker,
// a drum struck) is left out, as the notes are.
struct margin_rows {
    std::uint64_t ticks;
    std::int64_t first;
    std::uint64_t origin = 0;  // the tick row 0 starts at: less than half a row

    std::int64_t at(std::uint64_t tick) const {
        return static_cast<std::int64_t>((tick + ticks / 2 - origin) / ticks);
    }
    bool shown(std::uint64_t tick) const { return tick <= last_tick && at(tick) >= first; }
};

// The mode of the key at the first row and of each change: as the key
// signatures name them, or for a key guessed, by the notes.
void name_keys(score_plan& plan, const song_summary& facts, const score_overrides& given,
               const margin_rows& rows) {
    if (given.key) return;  // a key given names no mode: major
    if (facts.keys.empty() || facts.keys.front().key != plan.key) {
        plan.minor = guessed_minor(facts, plan.key);
        return;
    }
    plan.minor = facts.keys.front().minor;
    // A change takes the mode of the last signature of its key in its row.
    // Both lists are in row order: one walk over each.
    auto change = plan.keys.begin();
    std::map<std::int16_t, bool> modes;  // of the signatures in one row, by key
    for (auto k = facts.keys.begin(); k != facts.keys.end() && change != plan.keys.end();) {
        const std::int64_t row = rows.at(k->tick);
        modes.clear();
        for (; k != facts.keys.end() && rows.at(k->tick) == row; ++k) modes[k->key] = k->minor;
        while (change != plan.keys.end() && change->row < row) ++change;
        for (auto at = change; at != plan.keys.end() && at->row == row; ++at)
            if (const auto mode = modes.find(at->key); mode != modes.end())
                at->minor = mode->second;
    }
}

// The meters, where the bars follow the time signatures: the one in force
// at the first row, then each change of meter.
std::vector<margin_meter> meters_of(std::span<const time_signature> signatures,
                                    const margin_rows& rows) {
    std::vector<margin_meter> all{meter_at(0, default_signature)};
    for (const time_signature& s : signatures) {
        const std::int64_t row = rows.at(s.tick);
        if (all.back().row == row) {
            all.back() = meter_at(row, s);
        } else {
            all.push_back(meter_at(row, s));
        }
    }
    std::vector<margin_meter> meters;
    for (margin_meter& at : all) {
        at.row = std::max(at.row, rows.first);
        if (!meters.empty() && meters.back().row == at.row) {
            meters.back() = std::move(at);
        } else if (meters.empty() || !same_meter(meters.back(), at)) {
            meters.push_back(std::move(at));
        }
    }
    // A change back to the meter in force before it, within one row.
    for (std::size_t i = 1; i < meters.size();) {
        if (same_meter(meters[i], meters[i - 1])) {
            meters.erase(meters.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return meters;
}

// Hands `each(row, items)` the runs of `items` (in time order) shown in one
// row, row by row.
template <typename Item, typename Each>
void by_row(std::span<const Item> items, const margin_rows& rows, Each&& each) {
    for (std::size_t i = 0; i < items.size();) {
        if (!rows.shown(items[i].tick)) {
            ++i;
            continue;
        }
        const std::int64_t row = rows.at(items[i].tick);
        std::size_t end = i + 1;
        while (end < items.size() && rows.shown(items[end].tick) && rows.at(items[end].tick) == row)
            ++end;
        each(row, items.subspan(i, end - i));
        i = end;
    }
}

// The grace notes in parentheses, markers in brackets, then the words, by
// row; the grace notes spelt in the key of their row. The words are in time
// order, so that a row's lie together: they are joined where they lie, and
// a song of a million syllables holds them once.
std::vector<margin_text> texts_of(const song_summary& facts, const score_plan& plan,
                                  const margin_rows& rows) {
    // The grace notes by row, in time order, each row's spelt in its key.
    using row_text = std::pair<std::int64_t, std::string>;
    std::vector<row_text> grace_rows;
    grace_rows.reserve(facts.graces.size());
    key_cursor key(plan, rows.first);
    by_row(std::span<const grace_note>(facts.graces), rows,
           [&](std::int64_t row, std::span<const grace_note> in_row) {
               key.move_to(row);
               grace_rows.emplace_back(row, grace_mark(in_row, key.key()));
           });
    // The markers by row, each row's in the order of the texts.
    std::vector<row_text> marker_rows;
    for (const text_event& e : facts.texts) {
        if (!e.marker || !rows.shown(e.tick)) continue;
        std::string text = cleaned(e.text);
        if (!text.empty()) marker_rows.emplace_back(rows.at(e.tick), "[" + text + "]");
    }
    std::stable_sort(marker_rows.begin(), marker_rows.end(),
                     [](const row_text& a, const row_text& b) { return a.first < b.first; });
    // Both, a row's grace notes first.
    std::vector<row_text> markers_by_row;
    if (marker_rows.empty()) {
        markers_by_row = std::move(grace_rows);
    } else {
        markers_by_row.reserve(grace_rows.size() + marker_rows.size());
        auto grace = grace_rows.begin();
        for (auto m = marker_rows.begin(); m != marker_rows.end() || grace != grace_rows.end();) {
            const bool marker_first =
                grace == grace_rows.end() || (m != marker_rows.end() && m->first < grace->first);
            const std::int64_t row = marker_first ? m->first : grace->first;
            std::string text;
            if (!marker_first) text = std::move((grace++)->second);
            for (; m != marker_rows.end() && m->first == row; ++m)
                text += (text.empty() ? "" : " ") + m->second;
            markers_by_row.emplace_back(row, std::move(text));
        }
        grace_rows = {};
        marker_rows = {};
    }
    std::vector<margin_text> texts;
    // Room for every row's text at once: a row of marks or of words each.
    std::size_t word_rows = 0;
    by_row(std::span<const syllable>(facts.words), rows,
           [&word_rows](std::int64_t, std::span<const syllable>) { ++word_rows; });
    texts.reserve(markers_by_row.size() + word_rows);
    const auto add = [&texts](std::int64_t row, std::string text, const std::string& joined) {
        if (!joined.empty()) text += (text.empty() ? "" : " ") + joined;
        if (!text.empty()) texts.push_back({row, std::move(text)});
    };
    auto marker = markers_by_row.begin();
    by_row(std::span<const syllable>(facts.words), rows,
           [&](std::int64_t row, std::span<const syllable> in_row) {
               for (; marker != markers_by_row.end() && marker->first < row; ++marker)
                   add(marker->first, std::move(marker->second), "");
               std::string text;
               if (marker != markers_by_row.end() && marker->first == row)
                   text = std::move((marker++)->second);
               add(row, std::move(text), join_syllables(in_row));
           });
    for (; marker != markers_by_row.end(); ++marker)
        add(marker->first, std::move(marker->second), "");
    return texts;
}

// The drums struck, by row.
std::vector<margin_drums> drums_of(std::span<const drum_hit> struck, const margin_rows& rows) {
    std::vector<drum_hit> hits(struck.begin(), struck.end());
    std::stable_sort(hits.begin(), hits.end(),
                     [](const drum_hit& a, const drum_hit& b) { return a.tick < b.tick; });
    std::vector<margin_drums> drums;
    for (const drum_hit& hit : hits) {
        if (!rows.shown(hit.tick)) continue;
        const std::int64_t row = rows.at(hit.tick);
        const auto bit = static_cast<std::uint8_t>(1u << drum_family(hit.note));
        if (!drums.empty() && drums.back().row == row) {
            drums.back().families |= bit;
        } else {
            drums.push_back({row, bit});
        }
    }
    return drums;
}

// The lanes' widths: bar numbers up to the last bar's, beat marks up to
// the longest bar's last beat (where each row names its bar, both, the
// numbers as written of `written` too), the longest meter.
void size_lanes(score_margin& m, const score_plan& plan, std::span<const written_measure> written) {
    const std::int64_t last = plan.last_row;
    const std::int64_t last_number =
        m.first_bar_number + bar_of(plan.bars, last) - bar_of(plan.bars, plan.first_row);
    // The longest bar holds the last beat of any meter, counted as in 4/4 too.
    std::uint64_t longest = 0;
    for (const bar_change& bar : plan.bars) longest = std::max<std::uint64_t>(longest, bar.rows);
    std::uint64_t most_beats = 1;
    auto count = [&](const margin_meter& meter) {
        most_beats = std::max(most_beats, last_beat(meter, longest * meter.denominator / m.grid));
    };
    count(margin_meter{});
    for (const margin_meter& meter : m.meters) count(meter);
    std::size_t numbers =
        std::max(std::to_string(m.first_bar_number).size(), std::to_string(last_number).size());
    if (m.rows_named)
        for (const written_measure& w : written) numbers = std::max(numbers, shown_width(w.number));
    const std::size_t beats = 1 + std::to_string(most_beats).size();
    m.number_width = static_cast<int>(m.rows_named ? numbers + beats : std::max(numbers, beats));
    for (const margin_meter& meter : m.meters)
        m.meter_width = std::max(m.meter_width, 1 + static_cast<int>(meter_name(meter).size()));
}

// The columns a score fits where its texts let it.
constexpr int terminal_width = 80;

// Texts broken to fit the terminal: one wider than the room its lane leaves
// (less a tempo's in its row) is broken at its last blank that fits, not
// within parentheses, and
// goes on in the next row, while that row holds no text and no tempo; a
// piece with no blank that fits, or with no free row after it up to the
// score's last row `last`, stays whole.
void fit_texts(score_margin& m, std::int64_t last) {
    const int lane = row_width + 1 + m.number_width +
                     (m.drum_lane ? 1 + static_cast<int>(drum_letters.size()) : 0) + 1;
    const int room = terminal_width - lane;
    if (room <= 0) return;
    auto tempo_at = [&](std::int64_t row) -> const margin_text* {
        const auto t = std::lower_bound(
            m.tempos.begin(), m.tempos.end(), row,
            [](const margin_text& tempo, std::int64_t r) { return tempo.row < r; });
        return t != m.tempos.end() && t->row == row ? &*t : nullptr;
    };
    std::vector<margin_text> fitted;
    fitted.reserve(m.texts.size());
    for (std::size_t i = 0; i < m.texts.size(); ++i) {
        const std::int64_t next = i + 1 < m.texts.size() ? m.texts[i + 1].row : last + 1;
        std::string rest = std::move(m.texts[i].text);
        std::int64_t row = m.texts[i].row;
        for (;;) {
            const margin_text* tempo = tempo_at(row);
            const int have = room - (tempo ? static_cast<int>(shown_width(tempo->text)) + 1 : 0);
            std::size_t cut = std::string::npos;
            if (static_cast<int>(shown_width(rest)) > have && row + 1 < next && !tempo_at(row + 1))
                for (std::size_t at = rest.find(' '); at != std::string::npos;
                     at = rest.find(' ', at + 1)) {
                    if (static_cast<int>(shown_width(std::string_view(rest).substr(0, at))) > have)
                        break;
                    // A mark in parentheses, as the grace notes', is one.
                    const std::string_view before = std::string_view(rest).substr(0, at);
                    if (std::count(before.begin(), before.end(), '(') >
                        std::count(before.begin(), before.end(), ')'))
                        continue;
                    cut = at;
                }
            if (cut == std::string::npos || cut == 0) {
                fitted.push_back({row, std::move(rest)});
                break;
            }
            fitted.push_back({row, rest.substr(0, cut)});
            rest.erase(0, cut + 1);
            ++row;
        }
    }
    m.texts = std::move(fitted);
}

// Where the bars are the measures (plan/measure_bars.hpp, at the plan's
// rows): their numbers as written on their bar rows, and their signs.
void label_bars(score_margin& m, std::span<const written_measure> measures,
                const margin_rows& rows) {
    // As measure_bars places them: the first at row 0, each at the row its
    // start falls in, none where it ends in that row.
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const written_measure& w = measures[i];
        const std::int64_t row = i == 0 ? 0 : rows.at(w.span.tick);
        if (rows.at(w.span.tick + w.span.length) <= row || row < rows.first) continue;
        const std::string number = cleaned(w.number);
        if (!number.empty()) {
            m.bar_labels.push_back({row, number});
            m.number_width = std::max(m.number_width, static_cast<int>(shown_width(number)));
        }
        // A sign is drawn even on a bar row after the last note.
        if (!w.signs.empty()) {
            m.bar_signs.push_back({row, w.signs});
            m.last_row = std::max(m.last_row, row);
        }
    }
}

// A pickup drawn from its start: its rows are the last of a full bar (the
// next), which its beats are counted in.
void count_pickup(score_margin& m, std::span<const bar_change> bars) {
    const auto pickup = static_cast<std::uint64_t>(bars[1].row);
    if (pickup >= bars[1].rows) return;
    m.pickup_lead = static_cast<std::uint32_t>(bars[1].rows - pickup);
    m.pickup_meter = margin_meter{};
    for (const margin_meter& meter : m.meters)
        if (meter.row <= bars[1].row) m.pickup_meter = meter;
}

// The score's last row: the end of the bar that holds the last note, the
// margin's last text and where the song ends (the end of its last measure,
// or of its longest track, unless `song_end` is false: the end of the
// music), up to vemra's last tick. A score that starts (-L) after all of
// them ends on its first row.
std::int64_t end_of_last_bar(const score_plan& plan, const song_summary& facts,
                             const margin_rows& rows, bool song_end) {
    const row_span length = row_span::of(plan);
    std::int64_t last = plan.margin.last_row;
    if (facts.notes > 0)
        last = std::max(last,
                        length.row_of(static_cast<std::int64_t>(std::min(facts.end, last_tick))));
    std::uint64_t end = song_end ? facts.song_end : 0;
    if (song_end && !facts.measures.empty())
        end = std::max(end, facts.measures.back().tick + facts.measures.back().length);
    // The song's end is the first tick after it: its last row is the one before.
    if (end > 0) {
        const std::int64_t row =
            length.row_of(static_cast<std::int64_t>(std::min<std::uint64_t>(end, last_tick + 1)));
        last = std::max(last, row - 1);
    }
    if (last < rows.first) return rows.first;
    return bar_start(plan.bars, bar_of(plan.bars, last) + 1) - 1;
}

}  // namespace

bool opens_with_pickup(std::span<const bar_change> bars) {
    if (bars.size() < 2) return false;
    const auto first = static_cast<std::int64_t>(bars[0].rows);
    return bars[1].row < first || (bars[1].row == first && bars[0].rows < bars[1].rows);
}

void plan_margin(score_plan& plan, const song_summary& facts, const settings& chosen,
                 const score_overrides& given, const margin_options& how) {
    score_margin& m = plan.margin;
    m = score_margin{};
    m.on = how.on;
    if (!m.on) return;
    m.rows_named = how.rows_named;
    const margin_rows rows{static_cast<std::uint64_t>(plan.row_ticks), plan.first_row,
                           static_cast<std::uint64_t>(plan.row_origin)};
    name_keys(plan, facts, given, rows);
    m.grid = static_cast<std::uint32_t>(std::max<std::int16_t>(chosen.display_resolution, 1));
    // Bars are numbered from the file's first: a pickup is bar 0.
    const bool pickup = !given.beats_per_bar && opens_with_pickup(plan.bars);
    m.first_bar_number = bar_of(plan.bars, rows.first) - (pickup ? 1 : 0);
    if (!given.beats_per_bar) m.meters = meters_of(facts.signatures, rows);
    // A notated score's first bar is a pickup where it is written as one.
    const bool written_pickup = facts.written.empty() || facts.written.front().pickup;
    if (pickup && written_pickup && rows.first == 0) count_pickup(m, plan.bars);
    m.tempos = tempo_marks(facts.tempos, rows.ticks, rows.first, last_tick);
    m.texts = texts_of(facts, plan, rows);
    if (!m.texts.empty()) m.last_row = std::max(m.last_row, m.texts.back().row);
    m.drum_lane = how.drum_lane;
    if (m.drum_lane) {
        m.drums = drums_of(facts.drums, rows);
        if (!m.drums.empty()) m.last_row = std::max(m.last_row, m.drums.back().row);
    }
    plan.last_row = end_of_last_bar(plan, facts, rows, true);
    // Held notes sound on to the end of the bar after the music's last (a
    // last chord tied over a bar line), not to a note-off far away.
    const std::int64_t music = end_of_last_bar(plan, facts, rows, false);
    plan.held_row =
        std::min(plan.last_row, bar_start(plan.bars, bar_of(plan.bars, music + 1) + 1) - 1);
    size_lanes(m, plan, facts.written);
    if (!given.beats_per_bar) label_bars(m, facts.written, rows);
    if (how.fit) fit_texts(m, plan.last_row);
}

}  // namespace vemra::plan
